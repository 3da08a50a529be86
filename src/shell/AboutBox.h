#pragma once

#include "platform/Notice.h"

#include <QDialog>

class QLabel;
class QProgressBar;

// The elliptical About box; a second instance is the splash with a progress bar.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    // Shows this instance as the splash, its progress bar at zero.
    void show_as_splash();
    void advance(int step);

signals:
    void noticeRequested(const platform::Notice& notice);
    // Whatever way the box goes: a key, a click, Escape.
    void closed();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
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
};
