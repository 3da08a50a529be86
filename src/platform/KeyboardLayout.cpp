#include "platform/KeyboardLayout.h"

#include <bitset>

namespace platform {

namespace {

// A layout of another script may carry a Latin letter or two; a Latin one carries them all
// but a few it replaces (the Turkish dotless i).
bool writes_latin(const KeyboardLayout::Characters& characters) {
    std::bitset<26> letters;
    for (const char32_t c : characters) {
        if (const int vk = letter_key(c))
            letters.set(std::size_t(vk - 'A'));
    }
    return letters.count() >= 13;
}

QString layout_of(const QStringList& names, std::size_t group) {
    return group < std::size_t(names.size()) ? names[qsizetype(group)] : QString();
}

} // namespace

KeyboardLayout::KeyboardLayout(const std::vector<Characters>& groups, const QStringList& names) {
    m_groups.reserve(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const QString name = layout_of(names, g);
        m_groups.push_back({groups[g], writes_latin(groups[g]),
                            name.section('(', 0, 0).compare(QLatin1String("us")) == 0});
    }
}

LayoutKey KeyboardLayout::key(quint32 keycode, quint32 x_state) const {
    if (m_groups.empty() || keycode >= 256)
        return {};
    // The server keeps the group within the keymap's groups; a keymap changed under an
    // event still in the queue could leave it beyond them.
    const Group& group = m_groups[((x_state >> 13) & 3u) % m_groups.size()];
    return {true, group.characters[keycode], group.latin_letters, group.us_based};
}

QStringList KeyboardLayout::layouts_of_symbols(const QString& symbols) {
    // Group 1 is the first part after the model's ("pc"); a later group carries its number
    // after a colon. Options follow the layouts, some of them numbered too.
    QStringList groups;
    const QStringList parts = symbols.split('+', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (i == 0 && parts.size() > 1 && part.section('(', 0, 0) == QLatin1String("pc"))
            continue;
        const qsizetype colon = part.indexOf(':');
        bool ok = colon < 0;
        const qsizetype group = ok ? 0 : part.mid(colon + 1).toInt(&ok) - 1;
        if (!ok || group < 0 || group > 3)
            continue;
        while (groups.size() <= group)
            groups << QString();
        if (groups[group].isEmpty())
            groups[group] = part.left(colon);
    }
    return groups;
}

} // namespace platform
