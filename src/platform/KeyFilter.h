#pragma once

#include "platform/KeyStroke.h"
#include "platform/ModifierTracker.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>

class QKeyEvent;
class QWidget;

namespace platform {

// Takes the keyboard at window level: while attached, every key event meant for the
// window (or any of its controls) goes to the sink before any control sees it, and is
// consumed together with the shortcut-override and keyboard context-menu events, so no
// mnemonic, shortcut, focus change or menu steals a key.
//
// A held key must never look released: on X the server is asked for detectable
// auto-repeat (a held key sends presses only), since Qt does not always flag the
// release+press pairs of plain auto-repeat; releases Qt does flag are dropped. A press
// of a key already held is a repeat, whatever Qt says.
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
    QSet<quint32> m_held;
    bool m_attached = false;
};

KeyEventFacts facts_of(const QKeyEvent& event, bool ctrl_held = false);

} // namespace platform
