#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace results {

// A field as RFC 4180 writes it: quoted, with inner quotes doubled, when it holds a
// comma, a quote or a line break; as it is otherwise.
QString csv_field(const QString& value);
// One record, fields joined by commas, ended by CR LF, in UTF-8.
QByteArray csv_record(const QStringList& fields);
// The same for files meant for a spreadsheet, which would take a field beginning with
// = + - or @ for a formula: such a field is quoted too.
QByteArray spreadsheet_csv_record(const QStringList& fields);

} // namespace results
