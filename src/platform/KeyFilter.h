#pragma once

#include "platform/ModifierTracker.h"
#include "platform/VirtualKeys.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

namespace platform {

// One key press or release as a window that takes combinations sees it.
struct KeyStroke {
    int vk = 0;              // Windows virtual-key code, 0 when the key has none
    HeldModifiers modifiers; // Shift, Alt and Ctrl held, this key included
    bool press = true;
    bool auto_repeat = false;
    qint64 instant_ms = 0; // when the key moved, on the monotonic clock
};

// Takes the keyboard at window level: while attached, every key event meant for the
// window (or any of its controls) goes to the sink before any control sees it, and is
// consumed together with the shortcut-override and keyboard context-menu events, so no
// mnemonic, shortcut, focus change or menu steals a key. Auto-repeat releases are
// dropped, or a held key would complete a combination; repeat presses are kept.
class KeyFilter : public QObject {
public:
    using Sink = std::function<void(const KeyStroke&)>;

    KeyFilter(QWidget* window, Sink sink);
    ~KeyFilter() override;

    void attach();
    void detach();
    bool attached() const { return m_attached; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool meant_for_window(QObject* watched) const;
    void deliver(const QKeyEvent& event);

    QPointer<QWidget> m_window;
    Sink m_sink;
    ModifierTracker m_modifiers;
    bool m_attached = false;
};

KeyEventFacts facts_of(const QKeyEvent& event);

} // namespace platform
