/*
 * Turns the Qt key events aimed at one window into KeyStroke records for a sink. attach() first
 * syncs the modifier tracker with what the system reports and forgets held keys, then installs an
 * application-wide filter. eventFilter picks out key, shortcut-override and keyboard context-menu
 * events for that window and consumes them. Presses and releases go on to deliver(), which builds
 * the stroke, marks repeats from the keys it sees held and updates the modifier state before
 * calling the sink.
 */
#include "platform/KeyFilter.h"

#include "platform/Clock.h"
#include "platform/X11Keyboard.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace platform {

// The Ctrl state comes from the caller, and the layout key from the scan code together with the
// native modifier state.
KeyEventFacts facts_of(const QKeyEvent& event, bool ctrl_held) {
    return {event.key(), event.modifiers().testFlag(Qt::KeypadModifier), event.nativeScanCode(),
            ctrl_held, x11_layout_key(event.nativeScanCode(), event.nativeModifiers())};
}

KeyFilter::KeyFilter(QWidget* window, Sink sink) : m_window(window), m_sink(std::move(sink)) {}

KeyFilter::~KeyFilter() {
    detach();
}

void KeyFilter::attach() {
    if (m_attached)
        return;
    // Keys may have gone up or down while the filter was off. Without clearing m_held, a key
    // released in that time would count as a repeat on its next press.
    const Qt::KeyboardModifiers now = QGuiApplication::queryKeyboardModifiers();
    m_modifiers.resync({now.testFlag(Qt::ShiftModifier), now.testFlag(Qt::AltModifier),
                        now.testFlag(Qt::ControlModifier)});
    m_held.clear();
    use_detectable_auto_repeat();
    qApp->installEventFilter(this);
    m_attached = true;
}

void KeyFilter::detach() {
    if (!m_attached)
        return;
    qApp->removeEventFilter(this);
    m_attached = false;
}

// A deleted window lets every event through. Widget events match by their top-level window, and
// QWindow events by the window's handle.
bool KeyFilter::meant_for_window(QObject* watched) const {
    if (!m_window)
        return false;
    if (watched->isWidgetType())
        return static_cast<QWidget*>(watched)->window() == m_window;
    if (watched->isWindowType())
        return watched == m_window->windowHandle();
    return false;
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        break;
    case QEvent::ContextMenu:
        if (static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Keyboard)
            return false;
        break;
    default:
        return false;
    }
    if (!meant_for_window(watched))
        return false;
    // Accepting a ShortcutOverride claims the key, so no shortcut fires. Returning true keeps all
    // these events from the window's controls.
    event->accept();
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        deliver(*static_cast<QKeyEvent*>(event));
    return true;
}

void KeyFilter::deliver(const QKeyEvent& event) {
    const bool press = event.type() == QEvent::KeyPress;
    // Flagged auto-repeat releases are dropped so that a held key never looks released.
    if (!press && event.isAutoRepeat())
        return;
    KeyStroke stroke;
    // vk uses the Ctrl state from before this event. The key_id ranges keep apart: with no scan
    // code, vk 13 gives 0x1000D; with no vk either, the id is 0x20000 plus the Qt key's low 16
    // bits.
    stroke.vk = virtual_key(facts_of(event, m_modifiers.held().ctrl));
    // Without a scan code the key's code stands in; a Qt key would change with Shift.
    stroke.key_id = event.nativeScanCode() ? event.nativeScanCode()
                    : stroke.vk            ? 0x10000u + quint32(stroke.vk)
                                           : 0x20000u + quint32(event.key() & 0xFFFF);
    stroke.press = press;
    stroke.instant_ms = Clock::event_instant_ms(event.timestamp(), Clock::now_ms());
    if (press) {
        // With detectable auto-repeat the repeats arrive as bare presses, so a key already in
        // m_held marks one.
        stroke.auto_repeat = event.isAutoRepeat() || m_held.contains(stroke.key_id);
        m_held.insert(stroke.key_id);
    } else {
        m_held.remove(stroke.key_id);
    }
    // The tracker is updated before the stroke copies its state, so a Shift press reports Shift
    // held. A Shift release reports Shift up unless the other Shift key is still held.
    m_modifiers.key_event(stroke.vk, stroke.key_id, press);
    stroke.modifiers = m_modifiers.held();
    if (m_sink)
        m_sink(stroke);
}

} // namespace platform
