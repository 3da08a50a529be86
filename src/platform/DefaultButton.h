#pragma once

#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;

namespace platform {

// Enter as desktop users know it, in any window: a focused push button presses itself;
// elsewhere Enter presses the window's default button, unless the focused control takes
// Enter itself (a list announces its current row, an edit box with its own use of Enter
// keeps it). A window without a default button does nothing else on Enter, so no button
// that once had the focus becomes a hidden default.
class DefaultButton : public QObject {
public:
    // `button` may be null: a window without a default button.
    static DefaultButton* install(QWidget* window, QPushButton* button);
    // Another default button (null for none), for a window whose pages differ.
    void set_button(QPushButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DefaultButton(QWidget* window, QPushButton* button);
    void leave_enter_to_window();

    QWidget* m_window;
    QPointer<QPushButton> m_button;
};

} // namespace platform
