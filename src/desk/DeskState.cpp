/*
 * Turns a DeskState into the status bar's short words and its hover text. When the desk cannot be
 * reached, the hover text also tidies the server's reason into one sentence per line.
 */
#include "desk/DeskState.h"

#include <QStringList>

namespace desk {

namespace {
// Singular only for exactly one; callers pass a count only when it is above 0.
QString runs_waiting(int n) {
    return n == 1 ? QStringLiteral("1 run waiting") : QStringLiteral("%1 runs waiting").arg(n);
}
// The server's words come as its log lines, indented and with empty parts; the trader reads
// them as sentences.
QString readable_reason(const QString& reason) {
    // Keeps the first copy of each line. For example, "  ERROR: x\n\n  ()\n  ERROR: x" becomes the
    // single line "ERROR: x".
    QStringList lines;
    for (const QString& line : reason.split('\n')) {
        const QString simple = line.simplified();
        if (!simple.isEmpty() && simple != QStringLiteral("()") && !lines.contains(simple))
            lines << simple;
    }
    return lines.join('\n');
}

} // namespace

QString desk_state_text(const DeskState& state) {
    switch (state.link) {
    case DeskState::Link::Connecting:
        return QStringLiteral("Desk: connecting…");
    case DeskState::Link::Connected:
        // A waiting count of 0 or -1 (unknown) both read as plain "connected".
        return state.waiting > 0 ? QStringLiteral("Desk: ") + runs_waiting(state.waiting)
                                 : QStringLiteral("Desk: connected");
    case DeskState::Link::Unreachable:
        return state.waiting > 0
                   ? QStringLiteral("Desk: cannot reach, ") + runs_waiting(state.waiting)
                   : QStringLiteral("Desk: cannot reach");
    }
    // Reached only for a value outside the enum's three.
    return {};
}

QString desk_state_detail(const DeskState& state) {
    if (state.link == DeskState::Link::Unreachable)
        return readable_reason(state.reason) +
               QStringLiteral("\nRuns wait on this computer and are sent when the "
                              "desk answers; Brevik tries again by itself.");
    if (state.link == DeskState::Link::Connected)
        return QStringLiteral("Every run is sent to the desk once it is kept on this computer.");
    // Connecting has no hover text.
    return {};
}

} // namespace desk
