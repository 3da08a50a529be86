#pragma once

#include "platform/Notice.h"

#include <QColor>
#include <QDialog>
#include <QSet>

class QLabel;
class QProgressBar;

namespace store {
struct ProgramValues;
}

// The elliptical About box; a second instance is the splash with a progress bar.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(const store::ProgramValues& values, QWidget* parent = nullptr);

    // Shows this instance as the splash, its progress bar at zero.
    void show_as_splash();
    void advance(int step);

signals:
    void noticeRequested(const platform::Notice& notice);
    // Whatever way the box goes: a key, a click, Escape.
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CopyrightClick();

    QLabel* ProductName = nullptr;
    QLabel* imgPicture = nullptr;
    QLabel* Version = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Copyright = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    const store::ProgramValues& m_values;
    QColor m_background;
    QSet<int> m_pressed; // keys that went down while the box was shown
};
