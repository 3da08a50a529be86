/*
 * A Qt Test suite that builds a PostgreSQL desk with traders alice and bob and the login carol,
 * and sends each trader's generated runs through its own HistoryStore and DeskOutbox. It then
 * drives a DeskViewWindow through its combos, grid, header, buttons and keys. initTestCase fills
 * the server once, and every later slot reads that same data. Each test opens a fresh window
 * through open_view, which waits until the window's first reading is no longer busy. Expected
 * figures are recomputed from each trader's own history file with desk::test_figures, so the grid
 * is checked against exactly what was sent. Dialogs runs scripted, with file choices supplied
 * through answer_file.
 */
#include "desk/DeskOutbox.h"
#include "desk/DeskSchema.h"
#include "desk/DeskTableModel.h"
#include "desk/DeskViewWindow.h"
#include "platform/Dialogs.h"
#include "results/HistoryStore.h"
#include "support/DeskFixture.h"
#include "support/PgCluster.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using desk::DeskTableModel;
using desk::Verdict;
using platform::Dialogs;
using test_support::PgCluster;

namespace {

// Name of the database that make_desk creates and that every conninfo in this file points at.
const QString desk_db = QStringLiteral("brevik_desk");
// The one group that every record belongs to and that every view is opened on.
const QString group = QStringLiteral("Desk Keys");

// login is the desk role the trader sends as, name is the display name given to the outbox, and
// runs is how many records initTestCase writes for it.
struct Trader {
    QString login;
    QString name;
    int runs;
};
// A display name a spreadsheet would take for a formula, quoted in the CSV file.
const QList<Trader> traders{{"alice", "Alice", 7}, {"bob", "=Bob", 4}};

// Runs of two tests, of both modes, 1 to 40 days old; every answer's wrong presses as the
// runners record them.
results::HistoryRecord record(int trader, int n, const QDateTime& now) {
    // Worked out for n: tests alternate Test 1 for even n and Test 2 for odd n, so Alice's seven
    // runs are four of Test 1 and three of Test 2, and Bob's four are two of each.
    results::HistoryRecord r;
    r.run.group = group;
    r.run.test_key = 1 + n % 2;
    r.run.test_name = QString("Test %1").arg(r.run.test_key);
    r.run.kind = "Keyboard";
    // n of 0, 3 and 6 gives Practice and every other n gives Test, so only the newest run of each
    // trader, n = 0, is practice.
    r.run.mode = n % 3 ? "Test" : "Practice";
    r.run.order = "Random";
    // n = 0 is one day old and n = 6 is 37 days old. Bob's runs start one minute before Alice's
    // run with the same n.
    r.run.started = now.addDays(-1 - 6 * n).addSecs(-60 * trader);
    // One of the two answers is correct and one is an error, which gives every run a 50% error
    // rate.
    r.run.question_total = r.run.answered = 2;
    r.run.correct = 1;
    r.run.errors = 1;
    r.run.elapsed_ms = r.run.test_time_ms = 900;
    // The newest Test 1 run (n = 0) rates Alice 1000 and Bob 750, and the newest Test 2 run (n =
    // 1) rates Alice 1100 and Bob 850.
    r.run.rating = 1000.0 + 100 * n - 250 * trader;
    // Answer times grow by 10 ms per run, and Bob's first answer is 1 ms slower than Alice's. For
    // Bob's Test 2 runs, n = 1 and n = 3, this gives 411, 610, 431 and 630.
    r.answers << results::HistoryAnswer{1, 1, "Buy", "Ctrl+B", 400 + 10 * n + trader, 0, ""};
    r.answers << results::HistoryAnswer{
        2, 2, "Sell", "Ctrl+S", 600 + 10 * n, 1, trader == 0 ? "Ctrl+D" : "Ctrl+D, Ctrl+X"};
    return r;
}

// Looks a widget up by object name and stops the whole run with qFatal when it is absent, so test
// bodies can dereference the result without a null check.
template <typename T> T* child(QWidget& w, const char* name) {
    T* found = w.findChild<T*>(name);
    if (!found)
        qFatal("no %s", name);
    return found;
}

} // namespace

// The slots share one PostgreSQL cluster and one temporary folder for the whole run, so the runs
// sent in initTestCase and any pass marks set along the way stay visible to the slots that follow.
class TestDeskView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cells_are_each_traders_own_figures_data();
    void cells_are_each_traders_own_figures();
    void pass_mark_judges_cells_data();
    void pass_mark_judges_cells();
    void header_click_sorts();
    void csv_and_pdf_are_written();
    void confusions_are_summed_over_traders();
    void desk_errors_are_shown_in_the_window_data();
    void desk_errors_are_shown_in_the_window();
    void enter_on_a_trader_copies_its_runs();

private:
    // A desk view of the group as `login`, its first reading done.
    std::unique_ptr<DeskViewWindow> open_view(const QString& login = "carol");
    // Polls until the window is no longer busy, for at most 20 seconds, and returns false on
    // timeout.
    static bool wait_read(DeskViewWindow& w);
    // Each trader's history file sits in the temporary folder under its login. Tests reopen it to
    // compute the figures the desk should show.
    QString history_file(int trader) const { return m_dir.filePath(traders[trader].login); }

    // Owns the server. cleanupTestCase resets it after the named connections are removed.
    std::unique_ptr<PgCluster> m_pg;
    QTemporaryDir m_dir;
    QDateTime m_now = QDateTime::currentDateTime();
    bool m_painted_first = false; // the last view opened was shown before the desk answered
};

void TestDeskView::initTestCase() {
    // Set before any window exists, so every box and file choice in the suite goes through the
    // scripted Dialogs.
    Dialogs::set_scripted(true);
    m_pg = std::make_unique<PgCluster>();
    QVERIFY2(m_pg->ok(), qPrintable(m_pg->error()));
    // The first list holds trader logins and the second holds carol, who opens every view. An
    // empty string means the desk was made, and any other text is the reason it was not.
    const QString why = test_support::make_desk(*m_pg, desk_db, {"alice", "bob"}, {"carol"});
    QVERIFY2(why.isEmpty(), qPrintable(why));
    // Each trader's runs go through its own history and outbox, as the program sends them.
    for (int t = 0; t < traders.size(); ++t) {
        results::HistoryStore history(history_file(t));
        QCOMPARE(history.open(), results::HistoryStore::State::Ready);
        // The outbox works on the same file as the history, and queueing starts before the runs
        // are written. Sending then reports each run written below, which the sent count is
        // compared to.
        desk::DeskOutbox outbox(history.file());
        QVERIFY(outbox.start_queueing());
        for (int n = 0; n < traders[t].runs; ++n)
            QVERIFY(history.write_run(record(t, n, m_now)));
        // Opens the connection "send" as the trader's own login, so each trader's runs reach the
        // desk under its own role.
        QVERIFY(desk::open_desk("send", m_pg->conninfo(traders[t].login, desk_db)));
        // The display name travels with the send, which is how "=Bob" reaches the desk and, later,
        // the CSV file.
        const desk::DeskOutbox::Sending sent = outbox.send("send", traders[t].name);
        QVERIFY2(sent.result, qPrintable(sent.result.error));
        QCOMPARE(sent.sent, traders[t].runs);
    }
    // Removed only after every trader has sent, because every trader reuses the one connection
    // name.
    QSqlDatabase::removeDatabase("send");
}

void TestDeskView::cleanupTestCase() {
    // The owner connection is removed before the cluster it points at is destroyed.
    QSqlDatabase::removeDatabase("owner");
    m_pg.reset();
}

bool TestDeskView::wait_read(DeskViewWindow& w) {
    return QTest::qWaitFor([&w] { return !w.busy(); }, 20000);
}

std::unique_ptr<DeskViewWindow> TestDeskView::open_view(const QString& login) {
    auto w = std::make_unique<DeskViewWindow>();
    // Tests are listed as 2, 1, 3, and the grid keeps that order after the trader column: column 1
    // is Test 2, column 2 is Test 1, and column 3 is Test 3, which nobody ran.
    w->show_desk(
        {m_pg->conninfo(login, desk_db), group, {{2, "Test 2"}, {1, "Test 1"}, {3, "Test 3"}}});
    // The window is on the screen before the desk answers.
    m_painted_first =
        w->isVisible() && w->findChild<QLabel*>("lblStatus")->text() == "Reading the desk...";
    // The result is not checked here. Tests that depend on a finished reading check wait_read
    // again after their own changes.
    wait_read(*w);
    return w;
}

void TestDeskView::cells_are_each_traders_own_figures_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("rows");
    // Mode index 0 is both modes, 1 practice and 2 test. Days index 0 is 7 days, 1 is 30 days and
    // 2 is all days, as the row names show.
    QTest::newRow("practice and test, all days") << 0 << 2 << 2;
    QTest::newRow("tests of the last 30 days") << 2 << 1 << 2;
    QTest::newRow("practice of the last 7 days") << 1 << 0 << 2;
    // Only the n = 0 runs are under 7 days old, and those are practice, so a test-only filter over
    // 7 days leaves no trader and no row.
    QTest::newRow("tests of the last 7 days: none") << 2 << 0 << 0;
}

// Picked through the combos, the desk's figures are what each trader's own history gives.
void TestDeskView::cells_are_each_traders_own_figures() {
    QFETCH(int, mode);
    QFETCH(int, days);
    QFETCH(int, rows);
    const auto w = open_view();
    QVERIFY(m_painted_first);
    QCOMPARE(w->findChild<QLabel*>("lblStatus")->text(), QString("2 traders"));
    // Each combo change starts a new reading, so the window must be idle again before the model is
    // read.
    child<QComboBox>(*w, "cmbMode")->setCurrentIndex(mode);
    child<QComboBox>(*w, "cmbDays")->setCurrentIndex(days);
    QVERIFY(wait_read(*w));
    const auto* model = qobject_cast<DeskTableModel*>(child<QTableView>(*w, "grdDesk")->model());
    QVERIFY(model);
    QCOMPARE(model->rowCount(), rows);
    // The group's tests in their order, every one a column even when nobody ran it.
    QCOMPARE(model->columnCount(), 4);
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("Test 2"));
    QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QString("Test 3"));
    // The filter is built from the combos' item data, so the expected figures use the same mode
    // and day values the window used.
    const QString mode_value = child<QComboBox>(*w, "cmbMode")->currentData().toString();
    const int days_value = child<QComboBox>(*w, "cmbDays")->currentData().toInt();
    int ran = 0;
    for (int t = 0; t < traders.size(); ++t) {
        results::HistoryStore history(history_file(t));
        QCOMPARE(history.open(), results::HistoryStore::State::Ready);
        int row = 0;
        // Searches by login. When the loop runs off the end, row equals rowCount, meaning the
        // trader has no row for this filter.
        while (row < model->rowCount() && model->login(row) != traders[t].login)
            ++row;
        for (int column = 1; column < model->columnCount(); ++column) {
            const int test = model->test_at(column)->key;
            // The day window is counted back from the current time, not from m_now, so the
            // expected runs are cut off at nearly the moment the window read them.
            const results::HistoryFilter filter{group, test, mode_value, days_value,
                                                QDateTime::currentDateTime()};
            const QList<results::RunPoint> runs = history.runs(filter);
            if (row == model->rowCount()) {
                QVERIFY(runs.isEmpty()); // a trader without runs in the period is no row
                continue;
            }
            QCOMPARE(model->display_name(row), traders[t].name);
            // Compares the cell's figures with test_figures computed from the same filtered runs
            // and answers of the trader's own history.
            QCOMPARE(model->figures(row, column),
                     desk::test_figures(runs, history.answers(filter)));
            const QString text = model->index(row, column).data().toString();
            if (runs.isEmpty()) {
                QCOMPARE(text, QString("No runs"));
                continue;
            }
            ++ran;
            // Matches both "1 run" and "N runs" after a line break in the cell text.
            QVERIFY2(text.contains(QString("\n%1 run").arg(runs.size())), qPrintable(text));
            QVERIFY(model->index(row, column)
                        .data(Qt::ToolTipRole)
                        .toString()
                        .contains("Median time: "));
        }
    }
    // Each listed row has at least one cell with runs, so the cells that had runs cannot be fewer
    // than the rows.
    QVERIFY(ran >= rows);
}

void TestDeskView::pass_mark_judges_cells_data() {
    // Both runs checked have a 50% error rate. The rows below expect a pass only when the rating
    // is at most the rating mark and 50 is at most the errors mark. A rating mark of 900 therefore
    // fails Alice's 1000 and passes Bob's 750, and an errors mark of 49 fails both.
    QTest::addColumn<double>("rating");
    QTest::addColumn<int>("errors");
    QTest::addColumn<QString>("alice");
    QTest::addColumn<QString>("bob");
    QTest::addColumn<bool>("by_enter"); // typed, and Enter in the errors field sets it
    // Test 1's last runs: Alice rated 1000 and Bob 750, each with half the answers wrong.
    QTest::newRow("both pass") << 1000.0 << 50 << "Pass"
                               << "Pass" << false;
    QTest::newRow("rating passes bob only") << 900.0 << 60 << "Fail"
                                            << "Pass" << true;
    QTest::newRow("errors fail both") << 2000.0 << 49 << "Fail"
                                      << "Fail" << false;
}

// A mark set in the window is the desk's: another head's window judges by it as well.
void TestDeskView::pass_mark_judges_cells() {
    QFETCH(double, rating);
    QFETCH(int, errors);
    QFETCH(QString, alice);
    QFETCH(QString, bob);
    QFETCH(bool, by_enter);
    auto w = open_view();
    auto* grid = child<QTableView>(*w, "grdDesk");
    const auto* model = qobject_cast<DeskTableModel*>(grid->model());
    // Going to a cell of Test 1 offers its mark.
    grid->setCurrentIndex(model->index(0, 2));
    QCOMPARE(child<QComboBox>(*w, "cmbMarkTest")->currentText(), QString("Test 1"));
    child<QDoubleSpinBox>(*w, "spnRating")->setValue(rating);
    if (by_enter) {
        auto* field = child<QSpinBox>(*w, "spnErrorRate");
        field->setFocus();
        field->selectAll();
        // Typed over the selected value, so the field holds only the typed number before Enter
        // commits it.
        QTest::keyClicks(field, QString::number(errors));
        QTest::keyClick(field, Qt::Key_Return);
    } else {
        child<QSpinBox>(*w, "spnErrorRate")->setValue(errors);
        QTest::mouseClick(child<QPushButton>(*w, "btnSetMark"), Qt::LeftButton);
    }
    QVERIFY(wait_read(*w));
    // The first window is destroyed and a new one reads the desk afresh, so the verdicts below can
    // come only from the mark the desk stored.
    w = open_view("carol");
    grid = child<QTableView>(*w, "grdDesk");
    model = qobject_cast<DeskTableModel*>(grid->model());
    QVERIFY(model->rowCount() == 2);
    for (int row = 0; row < 2; ++row) {
        const QString expected = model->login(row) == "alice" ? alice : bob;
        const QModelIndex cell = model->index(row, 2);
        // A marked cell's text starts with its verdict followed by " · ".
        QVERIFY2(cell.data().toString().startsWith(expected + " · "),
                 qPrintable(cell.data().toString()));
        const QColor colour = cell.data(Qt::BackgroundRole).value<QBrush>().color();
        // A passing cell is drawn with more green than red, and a failing one with more red than
        // green.
        QCOMPARE(colour.green() > colour.red(), expected == "Pass");
        // Test 2 has no mark, Test 3 no runs: neither is coloured.
        QCOMPARE(model->index(row, 1).data(DeskTableModel::VerdictRole).toInt(),
                 int(Verdict::NoMark));
        QCOMPARE(model->index(row, 3).data(DeskTableModel::VerdictRole).toInt(),
                 int(Verdict::NoRuns));
        QVERIFY(!model->index(row, 3).data(Qt::BackgroundRole).isValid());
    }
    // Going back to a Test 1 cell loads the stored mark into the fields, which must hold the
    // values set before.
    grid->setCurrentIndex(model->index(0, 2));
    QCOMPARE(child<QDoubleSpinBox>(*w, "spnRating")->value(), rating);
    QCOMPARE(child<QSpinBox>(*w, "spnErrorRate")->value(), errors);
}

void TestDeskView::header_click_sorts() {
    const auto w = open_view();
    auto* grid = child<QTableView>(*w, "grdDesk");
    const auto* model = qobject_cast<DeskTableModel*>(grid->model());
    const auto order = [model] {
        QStringList logins;
        for (int row = 0; row < model->rowCount(); ++row)
            logins << model->login(row);
        return logins.join(' ');
    };
    const auto click = [grid](int column) {
        QHeaderView* header = grid->horizontalHeader();
        // Clicks 4 pixels into the section, inside the header of the given column.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 4, 4));
    };
    // Test 2's last ratings: Alice 1100, Bob 850.
    click(1);
    // The first click on Test 2 sorts ascending by last rating: Bob's 850 comes before Alice's
    // 1100. The second click reverses the order.
    QCOMPARE(order(), QString("bob alice"));
    click(1);
    QCOMPARE(order(), QString("alice bob"));
    QCOMPARE(grid->horizontalHeader()->sortIndicatorSection(), 1);
    click(0);
    // The trader column sorts display names by locale, and where "=Bob" falls depends on the
    // locale's collation, so the expected order is computed the same way.
    const bool alice_first = QString::localeAwareCompare("Alice", "=Bob") < 0;
    QCOMPARE(order(), alice_first ? QString("alice bob") : QString("bob alice"));
}

void TestDeskView::csv_and_pdf_are_written() {
    const auto w = open_view();
    const QString csv = m_dir.filePath("desk.csv");
    Dialogs::answer_file(csv);
    QTest::mouseClick(child<QPushButton>(*w, "btnExport"), Qt::LeftButton);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The file ends in a line break, so splitting leaves one empty piece after the six data lines.
    // Lines end in CRLF, which leaves "\r" on each piece.
    QCOMPARE(lines.size(), 1 + 2 * 3 + 1); // header, two traders by three tests, end
    QCOMPARE(lines[0], QByteArray("Trader,Login,Test key,Test,Verdict,Last rating,Median time "
                                  "(s),Error rate (%),Answers,Runs,Last run\r"));
    // A display name starting with "=" is quoted. A test without runs leaves the rating, time,
    // rate and last-run fields empty and gives 0 answers and 0 runs.
    const QByteArray bob_test_3 = "\"=Bob\",bob,3,Test 3,No runs,,,,0,0,\r";
    QVERIFY2(lines.contains(bob_test_3), lines.join('\n').constData());
    // Bob's last run of Test 2 is his second; its runs' answer times 411, 431, 610, 630.
    const QString last = record(1, 1, m_now).run.started.toUTC().toString(Qt::ISODate);
    QVERIFY2(lines.contains(
                 ("\"=Bob\",bob,2,Test 2,No mark,850.00,0.520,50.0,4,2," + last + "\r").toUtf8()),
             lines.join('\n').constData());

    const QString pdf = m_dir.filePath("desk.pdf");
    Dialogs::answer_file(pdf);
    QTest::mouseClick(child<QPushButton>(*w, "btnPrint"), Qt::LeftButton);
    // Printing writes a non-empty file that begins with the PDF signature.
    QVERIFY(QFileInfo(pdf).size() > 0);
    QFile printed(pdf);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    QVERIFY(printed.read(5) == "%PDF-");
}

void TestDeskView::confusions_are_summed_over_traders() {
    const auto w = open_view();
    // Index 1 is the confusions tab. Export at the end of this test writes whatever this tab
    // shows.
    child<QTabWidget>(*w, "tabDesk")->setCurrentIndex(1);
    const QAbstractItemModel* model = child<QTableView>(*w, "grdConfusion")->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        rows << cells.join('|');
    }
    // Every run has one Ctrl+S answered wrong: Alice pressed Ctrl+D, Bob Ctrl+D and Ctrl+X.
    QCOMPARE(rows, QStringList({"Ctrl+S|Ctrl+D|11|2", "Ctrl+S|Ctrl+X|4|1"}));
    // Export takes the tab shown.
    const QString csv = m_dir.filePath("confusions.csv");
    Dialogs::answer_file(csv);
    QTest::mouseClick(child<QPushButton>(*w, "btnExport"), Qt::LeftButton);
    QFile exported(csv);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(exported.readAll()).split("\r\n", Qt::SkipEmptyParts),
             QStringList({"Asked for,Pressed instead,Times,Traders", "Ctrl+S,Ctrl+D,11,2",
                          "Ctrl+S,Ctrl+X,4,1"}));
    // Only the practice runs of the last week: each trader's first run.
    child<QComboBox>(*w, "cmbMode")->setCurrentIndex(1);
    child<QComboBox>(*w, "cmbDays")->setCurrentIndex(0);
    QVERIFY(wait_read(*w));
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(0, 2).data().toInt(), 2);
    QCOMPARE(model->index(0, 3).data().toInt(), 2);
}

void TestDeskView::desk_errors_are_shown_in_the_window_data() {
    QTest::addColumn<QString>("conninfo");
    QTest::addColumn<bool>("set_mark");
    QTest::addColumn<QString>("says");
    // A socket folder that does not exist, so no connection can be made and the first reading
    // fails.
    QTest::newRow("no server") << "host=/nonexistent-brevik-desk dbname=x user=carol" << false
                               << "The desk cannot be read: cannot reach the desk: ";
    // Plain "alice" has no "=", so a real conninfo for the trader alice is built from it. The
    // reading then succeeds and only the pass mark is refused.
    QTest::newRow("a trader sets a pass mark")
        << "alice" << true << "The pass mark was not set: cannot set the pass mark: ";
}

// Whatever the server answers, the window stays and says it; no box interrupts.
void TestDeskView::desk_errors_are_shown_in_the_window() {
    QFETCH(QString, conninfo);
    QFETCH(bool, set_mark);
    QFETCH(QString, says);
    // Clears what earlier tests left in Dialogs, so the later check on shown() sees only boxes
    // from this test.
    Dialogs::clear();
    DeskViewWindow w;
    // The test list is empty, and a value containing "=" is used as the conninfo unchanged.
    w.show_desk({conninfo.contains('=') ? conninfo : m_pg->conninfo(conninfo, desk_db), group, {}});
    QVERIFY(wait_read(w));
    auto* status = child<QLabel>(w, "lblStatus");
    if (set_mark) {
        QCOMPARE(status->text(), QString("1 trader")); // a trader reads its own rows
        QTest::mouseClick(child<QPushButton>(w, "btnSetMark"), Qt::LeftButton);
        QVERIFY(wait_read(w));
    }
    QVERIFY2(status->text().startsWith(says), qPrintable(status->text()));
    // Nothing read is nothing to export or print.
    QCOMPARE(child<QPushButton>(w, "btnExport")->isEnabled(), set_mark);
    QCOMPARE(child<QPushButton>(w, "btnPrint")->isEnabled(), set_mark);
    QVERIFY(w.isVisible());
    QVERIFY(Dialogs::shown().isEmpty());
    // Escape closes the window and says so.
    QSignalSpy closed(&w, &DeskViewWindow::closed);
    // Escape is sent to the grid, the widget with focus, and must close the whole window and emit
    // closed exactly once.
    QTest::keyClick(child<QTableView>(w, "grdDesk"), Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    QCOMPARE(closed.size(), 1);
}

// Enter on a trader's row copies that trader's runs of the group into a history of its own.
void TestDeskView::enter_on_a_trader_copies_its_runs() {
    const auto w = open_view();
    auto* grid = child<QTableView>(*w, "grdDesk");
    const auto* model = qobject_cast<DeskTableModel*>(grid->model());
    // The grid holds focus when the window opens, so keys go to the table first.
    QCOMPARE(w->focusWidget(), grid);
    // Tab goes from the table to what acts on it, and back.
    QTest::keyClick(grid, Qt::Key_Tab);
    QCOMPARE(w->focusWidget(), child<QComboBox>(*w, "cmbMarkTest"));
    QTest::keyClick(w->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(w->focusWidget(), grid);
    QSignalSpy requested(w.get(), &DeskViewWindow::traderProgressRequested);
    for (int row = 0; row < model->rowCount(); ++row) {
        // Column 2 is Test 1, which is why the requested history reports test key 1.
        grid->setCurrentIndex(model->index(row, 2));
        QTest::keyClick(grid, Qt::Key_Return);
        // The request may arrive after the key click returns, so the count is polled.
        QTRY_COMPARE(requested.size(), row + 1);
        const auto history = requested.last().at(0).value<desk::TraderHistory>();
        const int t = model->login(row) == "alice" ? 0 : 1;
        QCOMPARE(history.display_name, traders[t].name);
        QCOMPARE(history.test_key, 1);
        results::HistoryStore copy(history.file);
        results::HistoryStore own(history_file(t));
        QCOMPARE(copy.open(), results::HistoryStore::State::Ready);
        QCOMPARE(own.open(), results::HistoryStore::State::Ready);
        for (int test : {1, 2}) {
            // An empty mode and 0 days must select every run. The count check after the loop only
            // equals the trader's total when nothing is filtered out.
            const results::HistoryFilter filter{group, test, {}, 0, m_now};
            QCOMPARE(desk::test_figures(copy.runs(filter), copy.answers(filter)),
                     desk::test_figures(own.runs(filter), own.answers(filter)));
        }
        QCOMPARE(copy.runs({group, 1, {}, 0, m_now}).size() +
                     copy.runs({group, 2, {}, 0, m_now}).size(),
                 traders[t].runs);
    }
}

QTEST_MAIN(TestDeskView)
#include "tst_desk_view.moc"
