#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace shell {

// Dresses every window: the skin's button pictures and the main window's logo where they
// exist, then the common colours and font.
void apply_skin(const QString& skin_folder, const QList<QWidget*>& windows);

} // namespace shell
