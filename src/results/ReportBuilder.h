#pragma once

#include "results/ResultSheet.h"
#include "results/Statistics.h"

#include <QString>
#include <QStringList>

namespace results {

// Everything a printed report shows besides the template.
struct ReportValues {
    QString test_name;
    QString run_options;
    QString date_time;
    QString question_count;
    QString elapsed;
    Statistics stats;
    QList<DetailRow> rows;
    QString logo_path;
};

// Fills the report template line by line: the header after "<body", the placeholder
// lines replaced whole, the summary and details tables. Texts are HTML-escaped so a
// name such as "Price < 10 & rising" prints as typed.
QStringList build_report(const QStringList& template_lines, const ReportValues& values,
                         bool errors_only);

} // namespace results
