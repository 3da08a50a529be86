#pragma once

#include "authoring/QuestionRow.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Custom keys to and from CSV files, as spreadsheets write them: a header row "Name,
// Combination,Category,Subcategory", RFC 4180 quoting, UTF-8 (a leading BOM is
// accepted), comma or semicolon separators.
namespace authoring {

struct CsvRecord {
    int line = 0; // where the record starts, from 1
    QStringList fields;
};

struct CsvText {
    QList<CsvRecord> records;
    QString error; // the file as a whole cannot be read
};

// The records of a CSV text; the separator is the one of ',' and ';' its first line uses
// more. Empty lines are skipped.
CsvText read_csv(const QByteArray& bytes);

// The combination as the program stores it ("Ctrl+Alt+F9": Ctrl, Alt, Shift first and
// in that order, then the keys by the program's own names, letter case as stored), or
// nothing and the reason in `why`. "None" stands for a key without a combination.
std::optional<QString> checked_combination(const QString& text, QString* why = nullptr);

enum class CsvStatus { New, Same, Changed, Refused };

// One row of a CSV file as an import would take it.
struct CsvPreviewRow {
    int line = 0;
    QuestionRow row; // id: the existing key's, for Same and Changed
    CsvStatus status = CsvStatus::Refused;
    QString reason; // Refused: why
};

struct CsvPreview {
    QList<CsvPreviewRow> rows;
    QString error; // the file cannot be read at all (no header, not UTF-8)
};

// Every record of the file against the group's custom keys (`existing`, id set), by
// name without regard to case.
CsvPreview preview_key_csv(const QByteArray& bytes, const QList<QuestionRow>& existing);

// The statements that apply a preview: new rows inserted, changed rows updated when
// `replace` is true (else skipped), same and refused rows left alone.
QStringList key_import_statements(const QList<CsvPreviewRow>& rows, bool replace);

// The file export writes, which import reads back as the same rows.
QByteArray key_csv(const QList<QuestionRow>& rows);

QString csv_status_text(CsvStatus status);

} // namespace authoring
