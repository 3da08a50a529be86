#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The elliptical About box; a second instance is the splash with a progress bar.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    void CopyrightClick();
    void advance(int step);

    QLabel* ProductName = nullptr;
    QLabel* imgPicture = nullptr;
    QLabel* Version = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Copyright = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern AboutBox* about_box;
