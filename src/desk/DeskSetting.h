#pragma once

#include "platform/Result.h"

#include <QString>
#include <optional>

namespace desk {

// Which desk this start of the program sends its runs to. The saved setting (Options >
// Desk...) holds for every start; BREVIK_DESK overrides it, and "--desk CONNINFO" on the
// command line overrides both, so a desk can roll the program out with its launcher.
// "none" at any of them turns desk mode off for as long as it holds.
struct DeskSetting {
    QString conninfo;     // a libpq connection string; empty: no desk
    QString display_name; // how the desk lists this trader
    bool operator==(const DeskSetting&) const = default;
};

// The file the setting is saved in: brevik.conf in the user's configuration folder
// (XDG_CONFIG_HOME, ~/.config/brevik/). It never holds a password: the program refuses
// to save one (libpq finds it in ~/.pgpass).
QString desk_setting_file();
DeskSetting read_desk_setting(const QString& file);
platform::Result save_desk_setting(const QString& file, const DeskSetting& setting);

// `command_line` is the value of --desk when given; `environment` that of BREVIK_DESK.
DeskSetting choose_desk(const std::optional<QString>& command_line, const QString& environment,
                        const DeskSetting& saved);

// The login a connection string names ("user=..."), else the system's login name, which
// libpq uses when none is named.
QString login_of(const QString& conninfo);

// The key=value form of a connection string: a "postgresql://user@host:port/dbname?k=v"
// URI, which libpq takes but Qt's driver cannot pass on, is written as pairs; any other
// string is as it was.
QString key_value_conninfo(const QString& conninfo);

// Whether a connection string carries a password ("password=..."), which is never saved.
bool has_password(const QString& conninfo);

} // namespace desk
