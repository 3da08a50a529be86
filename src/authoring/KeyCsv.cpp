/*
 * Reads and writes custom keys as CSV with the header Name, Combination, Category, Subcategory.
 * read_csv drops a UTF-8 BOM, decodes, picks comma or semicolon from the first line and splits
 * records whose quoted fields may hold separators, quotes and line breaks. preview_key_csv checks
 * the header, then each row's field count, required fields, combination and repeated name. It
 * matches rows to existing keys by case-insensitive name to mark each new, same, changed or
 * refused. key_import_statements turns those rows into statements, and key_csv writes rows back
 * out, quoting only fields that need it.
 */
#include "authoring/KeyCsv.h"

#include "authoring/KeyEditRules.h"
#include "store/QuestionStatements.h"
#include "keys/KeyNames.h"

#include <QHash>
#include <QStringDecoder>
#include <algorithm>

namespace authoring {

namespace {

// Serves both as the required import header, compared case-insensitively, and as the first
// exported line.
const QStringList header{QStringLiteral("Name"), QStringLiteral("Combination"),
                         QStringLiteral("Category"), QStringLiteral("Subcategory")};
// checked_combination requires modifiers in this order, each at most once.
const QStringList modifier_names{QStringLiteral("Ctrl"), QStringLiteral("Alt"),
                                 QStringLiteral("Shift")};

// Only the first line outside quotes is counted; a tie, including zero of both, chooses comma.
// "Name;Combination;Category;Subcategory" has 3 semicolons and no commas, so ';' wins.
QChar detect_separator(const QString& text) {
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && c == ',')
            ++commas;
        else if (!quoted && c == ';')
            ++semicolons;
    }
    return semicolons > commas ? QChar(';') : QChar(',');
}

// Key names by their upper-case spelling: "F9", "Pageup", "Windows menu", ",".
const QHash<QString, QString>& key_names() {
    // Built on first use from codes 0 to 254, skipping codes without a name; lookup by upper case
    // turns "pageup" into the spelling key_name gives.
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> n;
        for (int code = 0; code < 255; ++code)
            if (const QString name = keys::key_name(code); !name.isEmpty())
                n.insert(name.toUpper(), name);
        return n;
    }();
    return names;
}

bool needs_quotes(const QString& field) {
    // Empty fields are written bare.
    if (field.isEmpty())
        return false;
    // A leading sign would be taken for a formula by a spreadsheet; spaces at either end
    // would be trimmed by some.
    static const QString formula_signs = QStringLiteral("=+-@");
    return field.contains(',') || field.contains(';') || field.contains('"') ||
           field.contains('\n') || field.contains('\r') || formula_signs.contains(field[0]) ||
           field != field.trimmed();
}

QString csv_field(const QString& field) {
    if (!needs_quotes(field))
        return field;
    // Inner quotes are doubled, so a"b is written as "a""b".
    QString escaped = field;
    escaped.replace('"', QStringLiteral("\"\""));
    return '"' + escaped + '"';
}

CsvPreviewRow refused_row(const CsvRecord& record, const QString& reason) {
    CsvPreviewRow row;
    row.line = record.line;
    const QStringList& f = record.fields;
    // QStringList::value gives an empty string past the end, so a short record still fills every
    // column; the leading empty string leaves the id blank.
    row.row = {QString(), f.value(0), f.value(1), f.value(2), f.value(3)};
    row.reason = reason;
    return row;
}

} // namespace

CsvText read_csv(const QByteArray& bytes) {
    CsvText result;
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    // Stateless decoding checks the whole file in one call; any invalid sequence rejects the file.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(data);
    if (decode.hasError()) {
        result.error = QStringLiteral("the file is not UTF-8 text");
        return result;
    }
    const QChar separator = detect_separator(text);
    CsvRecord record{1, {}};
    QString field;
    bool quoted = false;     // inside quotes
    bool was_quoted = false; // the field began with a quote
    // Counts physical lines, including breaks inside quoted fields, so a record reports the line
    // it starts on.
    int line = 1;
    const auto end_field = [&] {
        record.fields << field;
        field.clear();
        was_quoted = false;
    };
    const auto end_record = [&] {
        end_field();
        // A line with nothing on it is dropped, but ",,," is kept as four empty fields.
        if (!(record.fields.size() == 1 && record.fields.constFirst().isEmpty()))
            result.records << record;
        // line has already moved past the break, so the next record starts on the following line.
        record = {line, {}};
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                if (c == '\n')
                    ++line;
                field += c;
            }
        } else if (c == '"' && field.isEmpty() && !was_quoted) {
            quoted = was_quoted = true;
        } else if (c == separator) {
            end_field();
        } else if (c == '\r' || c == '\n') {
            // CRLF counts as one break, and a lone CR also ends a record.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            ++line;
            end_record();
        } else {
            field += c;
        }
    }
    // An unclosed quote discards every record; the error names the line where that record began.
    if (quoted) {
        result.records.clear();
        result.error = QStringLiteral("line %1: a quoted field is not closed").arg(record.line);
        return result;
    }
    // Ends the last record even without a trailing break; an empty last line is dropped there.
    end_record();
    return result;
}

// Returns the combination in stored spelling: "ctrl + alt + f9" gives "Ctrl+Alt+F9". none_value
// matches in any case and is returned as none_value. The reason for a refusal goes to why when it
// is given.
std::optional<QString> checked_combination(const QString& text, QString* why) {
    const auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return refuse(QStringLiteral("no combination"));
    if (trimmed.compare(none_value, Qt::CaseInsensitive) == 0)
        return none_value;
    // Splitting on '+' makes "Ctrl++" yield an empty part, so the Add key must be written by name.
    QStringList parts = trimmed.split('+');
    QStringList stored;
    int next_modifier = 0;
    qsizetype i = 0;
    for (; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        const int found = int(std::find_if(modifier_names.begin(), modifier_names.end(),
                                           [&](const QString& name) {
                                               return name.compare(part, Qt::CaseInsensitive) == 0;
                                           }) -
                              modifier_names.begin());
        // The first part that is not a modifier ends the modifier run.
        if (found >= modifier_names.size())
            break;
        // Catches both repeats and wrong order: in "Shift+Ctrl" Ctrl has index 0, below the 3 that
        // Shift left.
        if (found < next_modifier)
            return refuse(
                QStringLiteral("Ctrl, Alt and Shift come first, each once, in that order"));
        next_modifier = found + 1;
        stored << modifier_names[found];
    }
    if (i == parts.size())
        return refuse(QStringLiteral("it holds modifiers only"));
    // Every remaining part must be a key name, and more than one key is accepted.
    for (; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        if (part.isEmpty())
            return refuse(QStringLiteral("it has an empty part (\"+\" is the key \"Add\")"));
        if (modifier_names.contains(part, Qt::CaseInsensitive))
            return refuse(
                QStringLiteral("Ctrl, Alt and Shift come first, each once, in that order"));
        const auto name = key_names().constFind(part.toUpper());
        if (name == key_names().constEnd())
            return refuse(QStringLiteral("\"%1\" is not a key name").arg(part));
        stored << *name;
    }
    return stored.join('+');
}

CsvPreview preview_key_csv(const QByteArray& bytes, const QList<QuestionRow>& existing) {
    CsvPreview preview;
    const CsvText csv = read_csv(bytes);
    if (!csv.error.isEmpty()) {
        preview.error = csv.error;
        return preview;
    }
    if (csv.records.isEmpty()) {
        preview.error = QStringLiteral("the file is empty");
        return preview;
    }
    QStringList first;
    for (const QString& f : csv.records.constFirst().fields)
        first << f.trimmed();
    // The header must have exactly four fields, trimmed and compared case-insensitively.
    if (first.size() != header.size() || !std::equal(first.begin(), first.end(), header.begin(),
                                                     [](const QString& a, const QString& b) {
                                                         return a.compare(b, Qt::CaseInsensitive) ==
                                                                0;
                                                     })) {
        preview.error =
            QStringLiteral("its first line is not the header \"%1\"").arg(header.join(','));
        return preview;
    }
    // Upper-case names map to rows of existing, which must outlive this function; with equal names
    // the last row wins.
    QHash<QString, const QuestionRow*> by_name;
    for (const QuestionRow& row : existing)
        by_name.insert(row.name.toUpper(), &row);
    QHash<QString, int> seen; // name -> line
    // Starts at 1 to skip the header.
    for (qsizetype r = 1; r < csv.records.size(); ++r) {
        const CsvRecord& record = csv.records[r];
        if (record.fields.size() != header.size()) {
            preview.rows << refused_row(
                record, QStringLiteral("%1 fields instead of 4").arg(record.fields.size()));
            continue;
        }
        const QString name = record.fields[0].trimmed();
        const QString category = record.fields[2].trimmed();
        const QString subcategory = record.fields[3].trimmed();
        if (const RequiredFieldsReport missing =
                required_fields_report(name, category, subcategory);
            !missing.text.isEmpty()) {
            // Only the second line of the report's text is kept as the reason.
            preview.rows << refused_row(record, missing.text.section('\n', 1, 1));
            continue;
        }
        QString why;
        const std::optional<QString> combination = checked_combination(record.fields[1], &why);
        if (!combination) {
            preview.rows << refused_row(
                record,
                QStringLiteral("the combination \"%1\": %2").arg(record.fields[1].trimmed(), why));
            continue;
        }
        // seen holds only accepted rows, so a refused row never blocks a later one with the same
        // name.
        if (const auto again = seen.constFind(name.toUpper()); again != seen.constEnd()) {
            preview.rows << refused_row(
                record, QStringLiteral("the name is on line %1 already").arg(*again));
            continue;
        }
        seen.insert(name.toUpper(), record.line);
        CsvPreviewRow row;
        row.line = record.line;
        row.row = {QString(), name, *combination, category, subcategory};
        // Matching ignores case, but same needs the exact name, so importing "save" over "Save"
        // marks the row changed.
        if (const QuestionRow* old = by_name.value(name.toUpper())) {
            row.row.id = old->id;
            const bool same = old->name == name && old->keys == *combination &&
                              old->category == category && old->type == subcategory;
            row.status = same ? CsvStatus::Same : CsvStatus::Changed;
        } else {
            row.status = CsvStatus::New;
        }
        preview.rows << row;
    }
    return preview;
}

// Same and refused rows give no statement; changed rows give an update by their existing id only
// when replace is set.
QStringList key_import_statements(const QList<CsvPreviewRow>& rows, bool replace) {
    QStringList statements;
    for (const CsvPreviewRow& row : rows) {
        if (row.status == CsvStatus::New)
            statements << insert_key_statement(row.row);
        else if (row.status == CsvStatus::Changed && replace)
            statements << update_key_statement(row.row, row.row.id.toLongLong());
    }
    return statements;
}

QByteArray key_csv(const QList<QuestionRow>& rows) {
    // Lines end in CRLF, and the text is UTF-8 without a BOM.
    QString text = header.join(',') + QStringLiteral("\r\n");
    for (const QuestionRow& row : rows)
        text += csv_field(row.name) + ',' + csv_field(row.keys) + ',' + csv_field(row.category) +
                ',' + csv_field(row.type) + QStringLiteral("\r\n");
    return text.toUtf8();
}

QString csv_status_text(CsvStatus status) {
    // Refused breaks out to the shared return below, which also covers any value outside the
    // listed cases.
    switch (status) {
    case CsvStatus::New:
        return QStringLiteral("new");
    case CsvStatus::Same:
        return QStringLiteral("same");
    case CsvStatus::Changed:
        return QStringLiteral("changed");
    case CsvStatus::Refused:
        break;
    }
    return QStringLiteral("refused");
}

} // namespace authoring
