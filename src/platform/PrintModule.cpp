/*
 * Exports the print module's entry point: it loads an HTML file into a text document and prints
 * it, either to a printer chosen in the system's dialog or, when the system lists no printer, to a
 * PDF file whose path PrintChoices supplies. Every question to the user goes through those
 * callbacks.
 */
#include "platform/PrintModule.h"

#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QUrl>

namespace {

bool choose_pdf_output(QPrinter& printer, const QString& html_file,
                       const platform::PrintChoices& choices) {
    // The offered name replaces only the last suffix: "report.v2.html" gives "report.v2.pdf".
    const QString path =
        choices.pdf_file(QFileInfo(html_file).completeBaseName() + QStringLiteral(".pdf"));
    if (path.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return true;
}

bool choose_printer(QWidget* owner, QPrinter& printer, const platform::PrintChoices& choices) {
    // The dialog is passed as a lambda so the program decides whether to show it; it edits the
    // printer, captured by reference.
    return choices.print(printer.outputFileName(), [owner, &printer] {
        QPrintDialog dialog(&printer, owner);
        return dialog.exec() == QDialog::Accepted;
    });
}

} // namespace

extern "C" Q_DECL_EXPORT bool brevik_print_html(QWidget* owner, const QString& html_file,
                                                const platform::PrintChoices& choices) {
    QFile file(html_file);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QTextDocument document;
    // The base URL lets relative links in the page, such as images, resolve against the HTML
    // file's own folder.
    document.setBaseUrl(QUrl::fromLocalFile(QFileInfo(html_file).absolutePath() + '/'));
    document.setHtml(QString::fromUtf8(file.readAll()));
    QPrinter printer(QPrinter::HighResolution);
    const bool chosen = QPrinterInfo::availablePrinters().isEmpty()
                            ? choose_pdf_output(printer, html_file, choices)
                            : choose_printer(owner, printer, choices);
    if (!chosen)
        return false;
    document.print(&printer);
    return true;
}
