/*
 * Writes CSV records, quoting a field only when it needs quoting, with a variant that also quotes
 * fields a spreadsheet would read as formulas.
 */
#include "results/HistoryCsv.h"

namespace results {

QString csv_field(const QString& value) {
    static const QString special = QStringLiteral(",\"\r\n");
    bool quote = false;
    for (QChar c : value)
        quote = quote || special.contains(c);
    if (!quote)
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray csv_record(const QStringList& fields) {
    QStringList out;
    out.reserve(fields.size());
    for (const QString& f : fields)
        out << csv_field(f);
    return out.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

QByteArray spreadsheet_csv_record(const QStringList& fields) {
    static const QString formula_signs = QStringLiteral("=+-@");
    QStringList out;
    out.reserve(fields.size());
    for (const QString& f : fields) {
        const QString field = csv_field(f);
        const bool formula = !f.isEmpty() && formula_signs.contains(f.front());
        // field == f means csv_field left it unquoted, so nothing is quoted twice. For example,
        // =A1 becomes "=A1", while =a,b is already quoted by csv_field.
        out << (formula && field == f ? QLatin1Char('"') + f + QLatin1Char('"') : field);
    }
    return out.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

} // namespace results
