#include "platform/Shell.h"

#include "platform/Dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTextDocument>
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

namespace {
bool choose_pdf_output(QWidget* owner, QPrinter& printer, const QString& html_file) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested =
        QDir(folder).filePath(QFileInfo(html_file).completeBaseName() + QStringLiteral(".pdf"));
    const QString path = Dialogs::save_file(owner, QStringLiteral("Save Report as PDF"), suggested,
                                            QStringLiteral("PDF files (*.pdf)"));
    if (path.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return true;
}
} // namespace

bool shell_print(QWidget* owner, const QString& html_file) {
    QFile file(html_file);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextDocument document;
    document.setBaseUrl(QUrl::fromLocalFile(QFileInfo(html_file).absolutePath() + '/'));
    document.setHtml(QString::fromUtf8(file.readAll()));
    QPrinter printer(QPrinter::HighResolution);
    const bool chosen = QPrinterInfo::availablePrinters().isEmpty()
                            ? choose_pdf_output(owner, printer, html_file)
                            : Dialogs::print(owner, printer);
    if (!chosen)
        return false;
    document.print(&printer);
    return true;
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
