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

} // namespace keys
