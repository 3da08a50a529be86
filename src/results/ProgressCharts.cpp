/*
 * Builds the two progress charts as Qt Charts views parented to the given window: a line chart of
 * rating and seconds per question over run start times, and a horizontal bar chart of median
 * seconds per question. Each show_ call empties its chart, deleting the old series and axes, and
 * builds everything again from the given points. The factory at the end has C linkage, so it can
 * be found by an unmangled name.
 */
#include "results/ProgressCharts.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QValueAxis>

using namespace results;

namespace {

// The view takes ownership of the chart. Animation is off so each rebuild is drawn at once.
QChartView* make_chart_view(QWidget* parent, const char* name, const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* view = new QChartView(chart, parent);
    view->setObjectName(QLatin1String(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(220);
    return view;
}

// The chart gives up its axes on removal without deleting them.
void clear_chart(QChart* chart) {
    // removeAllSeries deletes the series, but removed axes stay alive, so they are deleted in the
    // loop below.
    chart->removeAllSeries();
    // axes() returns a list by value, so removing axes while looping over it is fine.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

// Both views are children of the window, which deletes them; this object never does.
class Charts final : public ProgressCharts {
public:
    explicit Charts(QWidget* window)
        : m_runs(make_chart_view(window, "chtRuns",
                                 QStringLiteral("Rating and average time per run"))),
          m_slowest(make_chart_view(window, "chtSlowest", QStringLiteral("Ten slowest questions"))) {
    }

    QWidget* runs_view() override { return m_runs; }
    QWidget* slowest_view() override { return m_slowest; }
    void show_runs(const QList<RunPoint>& runs) override;
    void show_slowest(const QList<SlowBar>& bars) override;

private:
    QChartView* m_runs;
    QChartView* m_slowest;
};

// Rating and average time share one y axis, so its top is the largest of both. Runs without a
// rating are left out of the rating line, and runs with no answers are left out of the average,
// e.g. 12000 ms over 8 answers is 1.5 s.
void Charts::show_runs(const QList<RunPoint>& runs) {
    QList<QPointF> rating, average;
    double top = 0;
    for (const RunPoint& r : runs) {
        const double x = double(r.started.toMSecsSinceEpoch());
        if (r.rating) {
            rating << QPointF(x, *r.rating);
            top = qMax(top, *r.rating);
        }
        if (r.answered > 0) {
            average << QPointF(x, double(r.test_time_ms) / 1000.0 / r.answered);
            top = qMax(top, average.last().y());
        }
    }
    QChart* chart = m_runs->chart();
    clear_chart(chart);
    auto* x_axis = new QDateTimeAxis;
    // Runs of a day or two differ only in their time.
    const bool short_span =
        !runs.isEmpty() && runs.first().started.secsTo(runs.last().started) < 2 * 86400;
    x_axis->setFormat(short_span ? QStringLiteral("d MMM HH:mm") : QStringLiteral("d MMM yy"));
    // Fewer, longer dates: five of them would be cut short at the window's usual size.
    x_axis->setTickCount(short_span ? 3 : 5);
    x_axis->setTitleText(QStringLiteral("Run"));
    auto* y_axis = new QValueAxis;
    y_axis->setTitleText(QStringLiteral("Seconds per question"));
    // Gives 10% headroom above the top value; with no positive value the range is 0 to 1 so the
    // axis is never empty.
    y_axis->setRange(0, top > 0 ? top * 1.1 : 1);
    chart->addAxis(x_axis, Qt::AlignBottom);
    chart->addAxis(y_axis, Qt::AlignLeft);
    if (!runs.isEmpty()) {
        const QDateTime first = runs.first().started, last = runs.last().started;
        // A single run, or runs that all start at once, would give a zero-width range, so one
        // minute is added.
        x_axis->setRange(first, last > first ? last : first.addSecs(60));
    } else {
        // Without runs the axis would start at the clock's zero, in 1970.
        const QDateTime now = QDateTime::currentDateTime();
        x_axis->setRange(now.addDays(-7), now);
    }
    for (auto [name, points] :
         {std::pair{"Rating", &rating}, std::pair{"Average time", &average}}) {
        auto* series = new QLineSeries;
        series->setName(QLatin1String(name));
        // Point markers are drawn only for fewer than 60 points.
        series->setPointsVisible(points->size() < 60);
        chart->addSeries(series);
        series->attachAxis(x_axis);
        series->attachAxis(y_axis);
        // The chart lays the points out again on every change to the series: once is
        // enough for a long history.
        series->replace(*points);
    }
}

// Bars and names are appended in the same order, so each bar sits beside its own name. The legend
// is hidden because there is only one set.
void Charts::show_slowest(const QList<SlowBar>& bars) {
    QChart* chart = m_slowest->chart();
    clear_chart(chart);
    auto* set = new QBarSet(QStringLiteral("Median time"));
    QStringList names;
    double top = 0;
    for (const SlowBar& bar : bars) {
        *set << bar.seconds;
        names << bar.name;
        top = qMax(top, bar.seconds);
    }
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    chart->addSeries(series);
    auto* names_axis = new QBarCategoryAxis;
    names_axis->append(names);
    auto* time_axis = new QValueAxis;
    time_axis->setTitleText(QStringLiteral("Median seconds"));
    time_axis->setRange(0, top > 0 ? top * 1.1 : 1);
    chart->addAxis(names_axis, Qt::AlignLeft);
    chart->addAxis(time_axis, Qt::AlignBottom);
    series->attachAxis(names_axis);
    series->attachAxis(time_axis);
    chart->legend()->hide();
}

} // namespace

// The caller owns the returned object; its views belong to the window.
extern "C" Q_DECL_EXPORT ProgressCharts* brevik_make_progress_charts(QWidget* window) {
    return new Charts(window);
}
