#pragma once

#include "platform/VirtualKeys.h"

#include <QStringList>
#include <array>
#include <vector>

namespace platform {

// What a keymap puts on each key as far as key codes care: the character of every key's
// first shift level in each of the keymap's groups (its layouts, "ru,us" has two), and
// what kind of layout each group is. Built once per keymap, so a key event costs a look-up.
class KeyboardLayout {
public:
    // The character of each X keycode's first shift level, 0 where it types none.
    using Characters = std::array<char32_t, 256>;

    // One entry of characters per group, in group order; names: the layout of each group
    // ("us", "de", "us(dvorak)" ...) as far as known.
    KeyboardLayout(const std::vector<Characters>& groups, const QStringList& names);

    // The key with this keycode in the group that an X key event's state (bits 13 and 14)
    // says is active.
    LayoutKey key(quint32 keycode, quint32 x_state) const;

    int groups() const { return int(m_groups.size()); }

    // The layout of each group that an XKB symbols name lists: "pc+ru+us:2+inet(evdev)"
    // gives "ru", "us".
    static QStringList layouts_of_symbols(const QString& symbols);

private:
    struct Group {
        Characters characters{};
        bool latin_letters = true;
        bool us_based = false;
    };
    std::vector<Group> m_groups;
};

} // namespace platform
