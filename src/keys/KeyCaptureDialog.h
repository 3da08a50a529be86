#pragma once

#include "keys/KeyCapture.h"
#include "platform/KeyFilter.h"

#include <QDialog>

class QLabel;

// The window in which the user presses a custom key's combination. It takes the keyboard
// at window level while shown, shows each completed combination in large red letters
// and, when closed, hands the last one on (unless nothing was ever selected).
class KeyCaptureDialog : public QDialog {
    Q_OBJECT
public:
    explicit KeyCaptureDialog(QWidget* parent = nullptr);
    ~KeyCaptureDialog() override;

    // The combination shown on opening, or keys::KeyCapture::no_selection().
    void set_selection(const QString& combination);
    QString selection() const;

    void done(int result) override;

signals:
    void combinationChosen(const QString& combination, bool trainable);
    // Whatever way the window goes (it has only its close box).
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void on_key(const platform::KeyStroke& stroke);
    void show_selection();

    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblSelected = nullptr;
    QLabel* lblDesktop = nullptr;
    QLabel* Label5 = nullptr;

    keys::KeyCapture m_capture;
    platform::KeyFilter m_keys;
    bool m_capturing = false;
};
