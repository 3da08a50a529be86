#pragma once

#include <QString>

namespace shell {

// Dresses every window: the skin's button pictures where they exist, then the common
// colours and font.
void apply_skin(const QString& skin_folder);

} // namespace shell
