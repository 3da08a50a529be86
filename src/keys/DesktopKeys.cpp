/*
 * Tells which combinations the X desktop takes before the program sees them, and words the capture
 * window's notes about them.
 */
#include "keys/DesktopKeys.h"

#include <QRegularExpression>

namespace keys {

bool desktop_keeps(const QString& combination) {
    // Console switching answers exactly Ctrl+Alt (with Shift the key stays an F-key).
    static const QRegularExpression kept(
        QStringLiteral("^Ctrl\\+Alt\\+(F([1-9]|1[0-2])|Delete|Backspace)(\\+|$)"));
    return kept.match(combination).hasMatch();
}

QString not_trainable_note() {
    return QStringLiteral("This combination cannot be trained on this computer: the desktop "
                          "takes it for itself before Brevik sees it.");
}

QString capture_note(const QString& selection, bool trainable) {
    if (!trainable)
        return not_trainable_note();
    // Only the exact text Ctrl+Alt gets this note.
    if (selection == QLatin1String("Ctrl+Alt"))
        return QStringLiteral("Only Ctrl+Alt arrived. If you pressed F1 to F12 with them, the "
                              "desktop took that key: such a combination cannot be trained on "
                              "this computer.");
    return QString();
}

} // namespace keys
