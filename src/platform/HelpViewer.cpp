#include "platform/HelpViewer.h"

#include "platform/Paths.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace platform {

QString help_page(const QString& program_folder, int context) {
    const QString page = resolve_path(program_folder, QStringLiteral("help/%1.htm").arg(context));
    return QFileInfo::exists(page) ? page
                                   : resolve_path(program_folder, QStringLiteral("help/0.htm"));
}

void show_help(const QString& program_folder, int context) {
    static QPointer<QTextBrowser> viewer;
    if (!viewer) {
        viewer = new QTextBrowser;
        viewer->setObjectName(QStringLiteral("helpViewer"));
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setWindowTitle(QStringLiteral("Brevik Help"));
        viewer->resize(640, 480);
        viewer->setOpenLinks(true);
    }
    // Asked for from a modal window, the help goes over it, modal itself, or that window
    // would block it; otherwise it stays beside the program's windows.
    QWidget* modal = QApplication::activeModalWidget();
    const Qt::WindowModality modality =
        modal && modal != viewer ? Qt::ApplicationModal : Qt::NonModal;
    if (viewer->windowModality() != modality) {
        viewer->hide();
        viewer->setWindowModality(modality);
    }
    viewer->setSource(QUrl::fromLocalFile(help_page(program_folder, context)));
    viewer->show();
    viewer->raise();
}

} // namespace platform
