#pragma once

#include <QString>

namespace desk {

// `brevik --desk-setup CONNINFO`: brings the desk's schema up to the newest shipped
// migration, says what it did on standard output or why it could not on standard error,
// and returns the exit status (0 done, 1 failed).
int set_up_desk(const QString& conninfo);

} // namespace desk
