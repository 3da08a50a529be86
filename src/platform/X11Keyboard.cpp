#include "platform/X11Keyboard.h"

#include "platform/KeyboardLayout.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <optional>
#include <xkbcommon/xkbcommon.h>

// After Qt: Xlib's macros (KeyPress, None, Bool ...) would clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace platform {

namespace {

Display* qt_display() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

bool ask_server() {
    Display* display = qt_display();
    if (!display)
        return false;
    int supported = 0;
    return XkbSetDetectableAutoRepeat(display, 1, &supported) && supported;
}

// Keypad keys are named by Qt's key, which follows Num Lock; control keysyms (BackSpace,
// Return ...) carry control characters that name nothing.
char32_t character_of(KeySym sym) {
    if (sym >= XK_KP_Space && sym <= XK_KP_Equal)
        return 0;
    const char32_t c = xkb_keysym_to_utf32(xkb_keysym_t(sym));
    return c >= 0x20 && c != 0x7F ? c : 0;
}

// The group a key uses when the keymap's group is the given one: keys with fewer groups
// wrap, clamp or redirect, as the key says.
int effective_group(XkbDescPtr xkb, int keycode, int group) {
    const int groups = XkbKeyNumGroups(xkb, keycode);
    if (groups == 0)
        return -1;
    if (group < groups)
        return group;
    const unsigned char info = XkbKeyGroupInfo(xkb, keycode);
    switch (XkbOutOfRangeGroupAction(info)) {
    case XkbClampIntoRange:
        return groups - 1;
    case XkbRedirectIntoRange: {
        const int target = XkbOutOfRangeGroupNumber(info);
        return target < groups ? target : 0;
    }
    default:
        return group % groups;
    }
}

QStringList layout_names(Display* display, XkbDescPtr xkb) {
    if (XkbGetNames(display, XkbSymbolsNameMask, xkb) != Success || !xkb->names ||
        !xkb->names->symbols)
        return {};
    char* symbols = XGetAtomName(display, xkb->names->symbols);
    if (!symbols)
        return {};
    const QStringList names = KeyboardLayout::layouts_of_symbols(QString::fromLatin1(symbols));
    XFree(symbols);
    return names;
}

std::optional<KeyboardLayout> read_layout(Display* display) {
    XkbDescPtr xkb = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (!xkb)
        return std::nullopt;
    int groups = 1;
    for (int kc = xkb->min_key_code; kc <= xkb->max_key_code; ++kc)
        groups = std::max(groups, int(XkbKeyNumGroups(xkb, kc)));
    std::vector<KeyboardLayout::Characters> characters(std::size_t(groups),
                                                       KeyboardLayout::Characters{});
    for (int g = 0; g < groups; ++g) {
        for (int kc = xkb->min_key_code; kc <= xkb->max_key_code && kc < 256; ++kc) {
            const int eg = effective_group(xkb, kc, g);
            if (eg >= 0)
                characters[std::size_t(g)][std::size_t(kc)] =
                    character_of(XkbKeySymEntry(xkb, kc, 0, eg));
        }
    }
    const QStringList names = layout_names(display, xkb);
    XkbFreeKeyboard(xkb, 0, True);
    return KeyboardLayout(characters, names);
}

// Holds the keymap read from the server and drops it when the server announces another
// (a new keyboard, a changed map, setxkbmap, xmodmap): the next key reads it again.
class KeymapWatch : public QObject, public QAbstractNativeEventFilter {
public:
    KeymapWatch(Display* display, int xkb_event)
        : QObject(qApp), m_display(display), m_xkb_event(xkb_event) {
        qApp->installNativeEventFilter(this);
    }

    const KeyboardLayout* layout() {
        if (!m_read) {
            m_layout = read_layout(m_display);
            m_read = true;
        }
        return m_layout ? &*m_layout : nullptr;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        // An xcb event starts with its type; an XKB event's own kind is the next byte.
        const auto* bytes = static_cast<const unsigned char*>(message);
        const int kind = bytes[0] & 0x7F;
        if (kind == MappingNotify ||
            (kind == m_xkb_event && (bytes[1] == XkbNewKeyboardNotify || bytes[1] == XkbMapNotify)))
            m_read = false;
        return false;
    }

private:
    Display* m_display;
    int m_xkb_event;
    bool m_read = false;
    std::optional<KeyboardLayout> m_layout;
};

KeymapWatch* start_watch() {
    Display* display = qt_display();
    int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!display || !XkbQueryExtension(display, &opcode, &event, &error, &major, &minor))
        return nullptr;
    return new KeymapWatch(display, event);
}

// One watch per application object, made at the first key.
KeymapWatch* watch() {
    static QPointer<QCoreApplication> app;
    static QPointer<KeymapWatch> current;
    if (app != QCoreApplication::instance()) {
        app = QCoreApplication::instance();
        current = app ? start_watch() : nullptr;
    }
    return current;
}

} // namespace

bool use_detectable_auto_repeat() {
    static const bool on = ask_server();
    return on;
}

LayoutKey x11_layout_key(quint32 keycode, quint32 x_state) {
    if (keycode == 0)
        return {};
    KeymapWatch* w = watch();
    const KeyboardLayout* layout = w ? w->layout() : nullptr;
    return layout ? layout->key(keycode, x_state) : LayoutKey{};
}

} // namespace platform
