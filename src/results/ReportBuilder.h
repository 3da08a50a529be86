#pragma once

#include "results/Numbers.h"
#include "results/ResultSheet.h"
#include "results/Statistics.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace results {

// Everything a printed report shows besides the template.
struct ReportValues {
    QString test_name;
    QString run_options;
    QString date_time;
    TestKind kind = TestKind::Key;
    int question_count = 0;
    qint64 elapsed_ms = 0;
    Statistics stats;
    QList<DetailRow> rows;
    QString logo_path;
    QLocale locale = number_locale();
};

// Fills the report template line by line: the header after "<body", the placeholder
// lines replaced whole, the summary and details tables, with the numbers as the results
// window shows them. Texts are HTML-escaped so a name such as "Price < 10 & rising"
// prints as typed.
QStringList build_report(const QStringList& template_lines, const ReportValues& values,
                         bool errors_only);

} // namespace results
