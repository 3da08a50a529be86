#pragma once

#include <QMetaType>
#include <QString>

namespace desk {

// What the trader is shown of the desk: connected with nothing waiting, runs waiting to be
// sent, or no desk to be reached (with the server's or the network's reason).
struct DeskState {
    enum class Link { Connecting, Connected, Unreachable };
    Link link = Link::Connecting;
    int waiting = 0;   // runs kept here that the desk has not yet received; -1 unknown
    QString reason;    // why the desk cannot be reached, or the last send failed
    bool head = false; // the login is a head of desk: reads every trader's runs, publishes
    bool wants_password = false; // the desk refused the login for want of the right password
    bool operator==(const DeskState&) const = default;
};

// The status bar's words for a state ("Desk: connected"), and its hover text.
QString desk_state_text(const DeskState& state);
QString desk_state_detail(const DeskState& state);

} // namespace desk
