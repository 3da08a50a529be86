#pragma once

// General with a few tests of its own, a manual clock and a fixed seed, and the steps of
// starting and answering a key test as a user does.

#include "support/Controls.h"
#include "support/KeySender.h"
#include "support/ShellFixture.h"
#include "support/TestList.h"

#include "platform/Clock.h"
#include "platform/RandomSource.h"
#include "results/ResultsWindow.h"
#include "run/KeyTestWindow.h"
#include "store/GroupFolders.h"
#include "store/GroupSession.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

namespace test_support {

struct Options {
    bool practice = true;
    bool runs_mode = true;
    int times = 1;
    int limit_seconds = 0;
};

// General with a few tests of its own, a manual clock and a fixed seed.
class KeyTestFixture : public ShellFixture {
public:
    KeyTestFixture() {
        // The welcome notice would take the answers queued for the instructions.
        QFile::remove(program_folder + "welcome.rtf");
        platform::RandomSource::seed(7);
        platform::Clock::set_source([this] { return now; });
    }
    ~KeyTestFixture() { platform::Clock::reset_source(); }

    // Adds a key test and selects it in the main list.
    void add_test(const QString& name, const QString& tests, int numtests, bool in_order = false) {
        QVERIFY(session().ADOCommand1.execute(
            "INSERT INTO tblTests (testname,testtype,numtests,tests,tests2) VALUES ('" + name +
            "','Keyboard'," + QString::number(numtests) + ",'" + tests + "','')"));
        main().cmbTestChange();
        select(name);
        if (in_order)
            store::write_run_order(program_folder + "General/category.cfg",
                                   QString::number(main().selected_test().key), true);
    }

    void select(const QString& name) { select_test_named(main(), name); }

    // Run Test, the options, Run: until the first question shows.
    void start(const Options& o) {
        answer_notice_ok();
        run(o);
        QTRY_VERIFY(test_window()->key_run().running());
    }

    // Run Test, the options, Run; the instructions are answered as queued before.
    void run(const Options& o) {
        click_run();
        pick(option<QComboBox>("cmbTesttype"), o.practice ? 0 : 1);
        if (option<QComboBox>("cmbType")->currentIndex() != (o.runs_mode ? 1 : 0))
            pick(option<QComboBox>("cmbType"), o.runs_mode ? 1 : 0);
        option<QSpinBox>("txtTimes")->setValue(o.times);
        option<QSpinBox>("txtLimit")->setValue(o.limit_seconds);
        option<QPushButton>("btnRun")->click();
    }

    // Run Test in the main window.
    void click_run() { control<QPushButton>("Form1", "btnRun")->click(); }

    template <typename T> T* option(const char* name) { return control<T>("frmTestoptions", name); }
    QWidget* options() { return window("frmTestoptions"); }
    KeyTestWindow* test_window() { return window<KeyTestWindow>("frmTest"); }
    ResultsWindow* results() { return window<ResultsWindow>("frmReport"); }
    const results::ResultSheet& sheet() { return results()->sheet(); }
    QLabel* test_label(const char* name) { return control<QLabel>("frmTest", name); }
    QLabel* result(const char* name) { return control<QLabel>("frmReport", name); }
    QTimer* timer() { return test_window()->findChild<QTimer*>("Timer1"); }

    void combination(const QList<Key>& keys, qint64 step = 100) {
        Qt::KeyboardModifiers mods;
        for (const Key& k : keys) {
            now += step;
            mods |= modifier_of(k);
            press(test_window(), k, mods);
        }
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
            now += step;
            release(test_window(), *it, mods);
            mods &= ~modifier_of(*it);
        }
    }

    qint64 now = 5'000'000;
};

} // namespace test_support
