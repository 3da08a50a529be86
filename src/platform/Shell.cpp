#include "platform/Shell.h"

#include "platform/Dialogs.h"
#include "platform/PrintModule.h"
#include "platform/ProgramModule.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace platform {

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
        [owner](const QString& suggested) {
            return Dialogs::save_file(owner, QStringLiteral("Save Report as PDF"), suggested,
                                      QStringLiteral("PDF files (*.pdf)"));
        },
        &Dialogs::print};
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
