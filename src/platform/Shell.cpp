#include "platform/Shell.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/PrintModule.h"
#include "platform/ProgramModule.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace platform {

namespace {
QString g_last_pdf_folder; // where the user last saved a report, this session

// Where a report is offered as PDF: the folder last used, else the user's documents,
// else home. Always one that exists: a file dialog given a missing folder opens in the
// last folder any file dialog showed (a group's pictures, say).
QString pdf_folder() {
    if (!g_last_pdf_folder.isEmpty() && QFileInfo(g_last_pdf_folder).isDir())
        return g_last_pdf_folder;
    return documents_folder();
}

QString choose_pdf_file(QWidget* owner, const QString& name) {
    const QString path =
        Dialogs::save_file(owner, QStringLiteral("Save Report as PDF"),
                           QDir(pdf_folder()).filePath(name), QStringLiteral("PDF files (*.pdf)"));
    if (!path.isEmpty())
        g_last_pdf_folder = QFileInfo(path).absolutePath();
    return path;
}
} // namespace

void shell_open(QWidget* owner, const QString& document) {
    const QUrl url = QUrl::fromUserInput(document, QDir::currentPath(), QUrl::AssumeLocalFile);
    if (QDesktopServices::openUrl(url))
        return;
    Dialogs::message(owner, QStringLiteral("Brevik"),
                     QStringLiteral("Brevik could not open this address:\n\n") + document,
                     MsgIcon::Information, Ok);
}

bool shell_print(QWidget* owner, const QString& html_file) {
    ProgramModule module(QStringLiteral("brevik_print"));
    const auto print_html = module.resolve_as<PrintHtml>("brevik_print_html");
    if (!print_html) {
        Dialogs::message(owner, QStringLiteral("Brevik"),
                         QStringLiteral("Brevik cannot print: ") + module.error(), MsgIcon::Error,
                         Ok);
        return false;
    }
    const PrintChoices choices{
        [owner](const QString& name) { return choose_pdf_file(owner, name); }, &Dialogs::print};
    return print_html(owner, html_file, choices);
}

namespace {
int g_beeps = 0;
}

void beep() {
    ++g_beeps;
    QApplication::beep();
}

int beeps_sounded() {
    return g_beeps;
}

} // namespace platform
