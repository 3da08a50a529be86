// Refilling the question list window with 5,000 custom keys, from the refill call to the
// grid painted, against the floor of filling a plain QTableWidget of the same size with
// the same 5,000 rows already in memory and painting it.
//
// Usage: questionlist_bench [rounds]   (median of the rounds, default 15)
// Prints wall-clock and thread CPU times; on a loaded machine the CPU times compare better.

#include "BenchSmoke.h"
#include "authoring/QuestionListWindow.h"
#include "platform/Dialogs.h"
#include "store/Command.h"
#include "store/Connection.h"
#include "store/GroupSession.h"
#include "store/ProgramValues.h"
#include "store/Query.h"
#include "store/QuestionStatements.h"
#include "store/Schema.h"
#include "support/GroupDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

const int keys = bench_size(5000, 200);

// Each row holds five texts: number, name, combination, category and subcategory. The combinations
// cycle through twelve function keys (i = 1 gives F2, i = 12 gives F1), with 40 categories and 90
// subcategories in turn.
QList<QStringList> sample_rows() {
    QList<QStringList> rows;
    for (int i = 1; i <= keys; ++i)
        rows << QStringList{QString::number(i), QStringLiteral("Custom key %1").arg(i),
                            QStringLiteral("Ctrl+Alt+F%1").arg(i % 12 + 1),
                            QStringLiteral("Category %1").arg(i % 40),
                            QStringLiteral("Subcategory %1").arg(i % 90)};
    return rows;
}

// Column 0, the running number, is not part of the insert; its place in the statement's values is
// left empty, so only the plain grid shows those numbers.
QString make_database(const QTemporaryDir& dir, const QList<QStringList>& rows) {
    const QString file = dir.filePath("hotdrill.kbt");
    QStringList inserts;
    for (const QStringList& r : rows)
        inserts << store::insert_key_statement({{}, r[1], r[2], r[3], r[4]});
    test_support::make_group_database(file, inserts);
    return file;
}

struct Timing {
    QList<double> wall, cpu; // milliseconds
    void add(qint64 wall_ns, double cpu_ms) {
        wall << wall_ns / 1e6;
        cpu << cpu_ms;
    }
    // Takes the list by value, so sorting leaves the caller's order alone. For an even count it
    // picks the upper middle: four times give index 2. It needs at least one time.
    static double median(QList<double> times) {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }
};

// Counts only this thread's CPU time, so other threads and processes add nothing to it.
double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The CPU clock is read before the wall timer starts, and both are read after the work, so neither
// reading includes the other timer's start.
void measure(Timing& timing, const std::function<void()>& work) {
    QElapsedTimer t;
    const double cpu = thread_cpu_ms();
    t.start();
    work();
    timing.add(t.nsecsElapsed(), thread_cpu_ms() - cpu);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Never below one round, so every median has a value to pick; a non-numeric argument gives
    // atoi 0, which also becomes 1.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : bench_size(15, 1);
    platform::Dialogs::set_scripted(true);
    const QList<QStringList> rows = sample_rows();
    QTemporaryDir dir;
    store::GroupSession session;
    if (!session.ADOConnection1.open(make_database(dir, rows))) {
        std::fprintf(stderr, "database not opened\n");
        return 1;
    }
    store::Query& query = session.ADOQuery1;

    const store::ProgramValues values;
    QuestionListWindow list(session, values);
    list.resize(640, 480);
    list.show();
    // The plain table takes the grid's size, so both paint the same visible area.
    auto* grid = list.findChild<QTableView*>(QStringLiteral("grdCustom"));
    QTableWidget plain(1, 5);
    plain.resize(grid->size());
    plain.show();
    // Runs the first layout and paint of both windows, so the first measured round does not pay
    // for them.
    app.processEvents();

    // Interleaved, so all see the same load of the machine.
    Timing refill, floor, reading;
    for (int round = 0; round < rounds; ++round) {
        // The repaint paints at once rather than scheduling a paint, so the measured time ends
        // with the grid painted.
        measure(refill, [&] {
            list.refill();
            grid->viewport()->repaint();
        });
        measure(floor, [&] {
            // Every round deletes and recreates all items, so the floor pays the same allocations
            // each round, just as the refill does.
            plain.clearContents();
            plain.setRowCount(int(rows.size()));
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c < 5; ++c)
                    plain.setItem(r, c, new QTableWidgetItem(rows[r][c]));
            plain.viewport()->repaint();
        });
        // What the shared query object alone costs for these rows.
        measure(reading, [&] {
            // Uses the window's current sort order, so the statement matches the one the list
            // runs. The query is closed only when it opened.
            if (query.open(store::question_list_statement(authoring::ListMode::CustomKeys,
                                                          list.sort_order())))
                query.close();
        });
    }
    std::printf("platform %s, %d keys, median of %d rounds\n",
                qPrintable(QGuiApplication::platformName()), keys, rounds);
    std::printf("                                  wall ms   cpu ms\n");
    std::printf("question list refill to painted: %8.1f %8.1f\n", Timing::median(refill.wall),
                Timing::median(refill.cpu));
    std::printf("plain QTableWidget from memory:  %8.1f %8.1f\n", Timing::median(floor.wall),
                Timing::median(floor.cpu));
    std::printf("of which the list query alone:   %8.1f %8.1f\n", Timing::median(reading.wall),
                Timing::median(reading.cpu));
    // Above 1 when the refill costs more than the floor; wall and CPU times are compared
    // separately.
    std::printf("ratio:                           %8.2f %8.2f\n",
                Timing::median(refill.wall) / Timing::median(floor.wall),
                Timing::median(refill.cpu) / Timing::median(floor.cpu));
    return 0;
}
