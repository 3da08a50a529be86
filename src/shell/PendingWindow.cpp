/*
 * A dialog that stands in for a window not yet in this release: it shows a fixed notice, and
 * closing it shows Form1 again unless Form1 has ended.
 */
#include "shell/PendingWindow.h"

#include "shell/Unit1.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

PendingWindow::PendingWindow(const QString& name, const QString& caption, QWidget* parent)
    : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("This part of Brevik is not available in this release yet."), this));
}

void PendingWindow::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    if (Form1 && !Form1->ended())
        Form1->show();
}
