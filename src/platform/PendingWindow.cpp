#include "platform/PendingWindow.h"

#include <QLabel>
#include <QVBoxLayout>

PendingWindow::PendingWindow(const QString& name, const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("This part of Brevik is not available in this release yet."), this));
    // A dialog goes through done() whether closed by its close box or by Escape.
    connect(this, &QDialog::finished, this, &PendingWindow::closed);
}
