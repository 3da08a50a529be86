/*
 * Fills an HTML report template, held as a list of lines, with one run's values. build_report
 * scans the lines once and inserts a logo header after the line holding "<body". It replaces each
 * line holding an escaped placeholder marker with its value, and expands the summary and details
 * markers into tables built by the helpers here. Inserted lines are stepped over, so they are
 * never scanned again. Times and averages are formatted with the Numbers.h helpers in the values'
 * locale.
 */
#include "results/ReportBuilder.h"

#include "results/Numbers.h"

namespace results {

namespace {

QString esc(const QString& text) {
    return text.toHtmlEscaped();
}

// The value is escaped but the suffix is not, so only literal suffixes belong here: cell("1.50",
// "sec") gives "<td align=center>1.50sec</td>".
QString cell(const QString& value, const QString& suffix = {}) {
    return QStringLiteral("<td align=center>") + esc(value) + suffix + QStringLiteral("</td>");
}

// Returns five lines that must stay in this order: table start with title, first headings, first
// values, second headings, second values with the table end. build_report replaces the marker line
// with the first of them and inserts the rest after it.
QStringList summary_lines(const ReportValues& v) {
    const StatisticsText s = statistics_text(v.stats, v.locale);
    const QString question_count = QString::number(v.question_count);
    const QString elapsed = elapsed_text(v.elapsed_ms, v.kind, v.locale);
    const QString sec = QStringLiteral("sec");
    return {
        QStringLiteral("<table border=\"1\" cellpadding=\"2\" cellspacing=\"0\"><tr "
                       "class=\"summarytitle\"><td colspan=\"6\">Summary</td></tr>"),
        QStringLiteral("<tr "
                       "class=\"summaryhead\"><th>Rating</th><th>Questions</th><th>Answered</"
                       "th><th>Average Time</th><th>Correct</th><th>Test Time</th></tr>"),
        QStringLiteral("<tr class=\"summaryvalue\">") + cell(s.rating) + cell(question_count) +
            cell(s.answered) + cell(s.average, sec) + cell(s.correct) + cell(s.total, sec) +
            QStringLiteral("</tr>"),
        QStringLiteral(
            "<tr class=\"summaryhead\"><th>Elapsed Time</th><th>Total Errors</th><th>Best "
            "Time</th><th>Worst Time</th><th>Most Errors</th><th>Questions/Min</th></tr>"),
        QStringLiteral("<tr class=\"summaryvalue\">") + cell(elapsed, sec) + cell(s.errors) +
            cell(s.best, sec) + cell(s.worst, sec) + cell(s.most) + cell(s.per_minute) +
            QStringLiteral("</tr></table>"),
    };
}

QString detail_line(int k, const DetailRow& row, const QLocale& locale) {
    // An odd k gives detailvalue1 and an even k gives detailvalue2. Callers pass ++k starting from
    // 0, so the first printed row is detailvalue1.
    return (k % 2 ? QStringLiteral("<tr class=\"detailvalue1\"><td>")
                  : QStringLiteral("<tr class=\"detailvalue2\"><td>")) +
           esc(row.question) + QStringLiteral("</td>") + QStringLiteral("<td align=right>") +
           esc(seconds_text(row.time_ms, locale)) + QStringLiteral("</td>") +
           QStringLiteral("<td align=center>") + esc(QString::number(row.errors)) +
           QStringLiteral("</td>") + QStringLiteral("<td>") + esc(row.best_choice) +
           QStringLiteral("</td>") + QStringLiteral("<td>") + esc(row.error_details) +
           QStringLiteral("</td></tr>");
}

QStringList details_lines(const ReportValues& v, bool errors_only) {
    QStringList lines{
        QStringLiteral("<table border=\"1\" cellpadding=\"2\" cellspacing=\"0\"><tr "
                       "class=\"detailtitle\"><td colspan=\"5\">Details</td></tr><tr "
                       "class=\"detailhead\"><th>Question</th><th>Time</th><th>Errors</th><th>Best "
                       "Choice</th><th>Error Details</th></tr>")};
    // k counts printed rows only. When error-free rows are skipped, the stripes still alternate
    // over the rows that do print.
    int k = 0;
    for (const DetailRow& row : v.rows) {
        if (errors_only && row.errors == 0)
            continue;
        lines << detail_line(++k, row, v.locale);
    }
    // When no row is printed, because there are none or none had errors, one "No Errors" row
    // stands in the table instead.
    if (k == 0)
        lines << QStringLiteral("<tr class=\"detailvalue1\"><td collspan=5>No Errors</td>");
    lines << QStringLiteral("</table>");
    return lines;
}

} // namespace

QStringList build_report(const QStringList& template_lines, const ReportValues& v,
                         bool errors_only) {
    QStringList lines = template_lines;
    // Each marker is matched in its escaped form, since the template holds it as text. The values
    // are escaped too, so a name that contains a marker becomes "&amp;lt;#…" and cannot match a
    // later check.
    const std::pair<const char*, QString> single[] = {
        {"&lt;#testname#&gt;", esc(v.test_name)},
        {"&lt;#personname#&gt;", QString()},
        {"&lt;#testoptions#&gt;", esc(v.run_options)},
        {"&lt;#date#&gt;", esc(v.date_time)},
    };
    // lines.size() is read on every pass because insertions make the list longer.
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(QLatin1String("<body"))) {
            lines.insert(i + 1, QStringLiteral("<h3 align=\"center\"><img border=\"0\" src=\"") +
                                    esc(v.logo_path) + QStringLiteral("\"></h3>"));
            // This moves i onto the inserted header, so the checks below run on the header and not
            // on the <body line. The loop's own ++i then goes on to the next template line.
            ++i;
        }
        // The whole line becomes the value, so text around a marker is dropped:
        // "<p>&lt;#date#&gt;</p>" turns into just the date. If a line holds several markers, the
        // last match in this list wins.
        for (const auto& [mark, text] : single)
            if (lines[i].contains(QLatin1String(mark)))
                lines[i] = text;
        if (lines[i].contains(QLatin1String("&lt;#summary#&gt;"))) {
            const QStringList summary = summary_lines(v);
            lines[i] = summary[0];
            for (int s = 1; s < summary.size(); ++s)
                lines.insert(i + s, summary[s]);
            // With the five summary lines, i moves on by 4 and lands on the last inserted line.
            // The details check below then sees that line, which holds no marker.
            i += int(summary.size()) - 1;
        }
        if (lines[i].contains(QLatin1String("&lt;#details#&gt;"))) {
            const QStringList details = details_lines(v, errors_only);
            lines[i] = details[0];
            for (int d = 1; d < details.size(); ++d)
                lines.insert(i + d, details[d]);
            i += int(details.size()) - 1;
        }
    }
    return lines;
}

} // namespace results
