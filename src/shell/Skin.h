#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace shell {

// Dresses the program: the skin's pictures go to every control that asked for one, and the
// given windows take the common colours and font.
void apply_skin(const QString& skin_folder, const QList<QWidget*>& windows);
// The colours and font alone, for a window built after the others.
void dress_windows(const QList<QWidget*>& windows);

} // namespace shell
