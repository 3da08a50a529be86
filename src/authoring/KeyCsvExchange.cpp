/*
 * Runs the CSV import and export of the custom keys. Import asks for a file, reads it, loads the
 * existing keys, builds the preview, shows it in KeyCsvDialog and turns the accepted preview into
 * statements passed to the catalogue in one call; any step that stops ends the import with false.
 * Export proposes a file name in the documents folder, loads the keys and writes what key_csv
 * makes of them.
 */
#include "authoring/KeyCsvExchange.h"

#include "authoring/KeyCsv.h"
#include "authoring/KeyCsvDialog.h"
#include "platform/Dialogs.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "store/GroupCatalogue.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace {

using platform::Dialogs;
using platform::MsgIcon;

const QString import_caption = QStringLiteral("Import from CSV");
const QString export_caption = QStringLiteral("Export to CSV");
const QString csv_filter = QStringLiteral("CSV files (*.csv);;All files (*)");

void show_error(QWidget* parent, const QString& caption, const QString& text) {
    Dialogs::message(parent, caption, text, MsgIcon::Error, platform::Ok);
}

} // namespace

bool KeyCsvExchange::import_keys(QWidget* parent, store::GroupCatalogue& catalogue) {
    const QString file =
        Dialogs::open_file(parent, import_caption, platform::documents_folder(), csv_filter);
    if (file.isEmpty())
        return false;
    QByteArray bytes;
    // The third argument is 64LL << 20, that is 67,108,864 bytes.
    if (const platform::Result read = platform::read_file(file, bytes, 64LL << 20); !read) {
        show_error(parent, import_caption, read.error);
        return false;
    }
    const std::optional<QList<authoring::QuestionRow>> existing = catalogue.custom_keys_by_name();
    // Nothing is shown here when the keys cannot be loaded; the import just stops.
    if (!existing)
        return false;
    const authoring::CsvPreview preview = authoring::preview_key_csv(bytes, *existing);
    if (!preview.error.isEmpty()) {
        show_error(parent, import_caption,
                   QStringLiteral("The file \"%1\" cannot be imported: %2.")
                       .arg(QDir::toNativeSeparators(file), preview.error));
        return false;
    }
    KeyCsvDialog dialog(preview.rows, parent);
    // Cancelling writes nothing.
    if (Dialogs::show_modal(&dialog) != QDialog::Accepted)
        return false;
    const QStringList statements =
        authoring::key_import_statements(preview.rows, dialog.replace_changed());
    // Empty when only same or refused rows remain, or the changed rows are not to replace; then no
    // call is made to the catalogue and false is returned.
    if (statements.isEmpty())
        return false;
    // All statements go in a single call, so the failure message can say that no key was imported.
    if (const platform::Result saved = catalogue.change_all_or_none(statements); !saved) {
        show_error(parent, import_caption,
                   QStringLiteral("No key was imported: %1.").arg(saved.error));
        return false;
    }
    return true;
}

void KeyCsvExchange::export_keys(QWidget* parent, store::GroupCatalogue& catalogue,
                                 const QString& group) {
    // For a group named "Office" the proposal is "Office custom keys.csv" in the documents folder.
    const QString proposed =
        QDir(platform::documents_folder()).filePath(group + QStringLiteral(" custom keys.csv"));
    const QString file = Dialogs::save_file(parent, export_caption, proposed, csv_filter);
    if (file.isEmpty())
        return;
    const std::optional<QList<authoring::QuestionRow>> rows = catalogue.custom_keys_by_name();
    // A failed load ends the export without writing a file.
    if (!rows)
        return;
    if (const platform::Result written = platform::write_file(file, authoring::key_csv(*rows));
        !written)
        show_error(parent, export_caption,
                   QStringLiteral("The custom keys could not be exported: %1").arg(written.error));
}
