#pragma once

#include <QDialog>

// A working window whose content comes with a later release: it exists under its name
// from start-up on, says so when opened, and announces when it closes.
class PendingWindow : public QDialog {
    Q_OBJECT
public:
    PendingWindow(const QString& name, const QString& caption, QWidget* parent = nullptr);

signals:
    // Whatever way the window goes: close box, Escape.
    void closed();
};
