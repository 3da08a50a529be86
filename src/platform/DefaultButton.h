#pragma once

#include <QObject>

class QPushButton;
class QWidget;

namespace platform {

// A default button for a window that is not a dialog: Enter pressed anywhere in the
// window presses it, unless the focused control takes Enter itself (a focused push
// button presses itself, a list announces its current row, an edit box with its own
// use of Enter keeps it).
class DefaultButton : public QObject {
public:
    static void install(QWidget* window, QPushButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DefaultButton(QWidget* window, QPushButton* button);

    QPushButton* m_button;
};

} // namespace platform
