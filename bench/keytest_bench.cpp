// The program's own cost of handling answers in a key test: 200 questions answered
// through the real key test window with synthetic key events (offscreen), against the
// same key events delivered to an empty window.
//
// Usage: keytest_bench app|bare
//   Both phases always run and their wall-clock cost is printed; under
//   valgrind --tool=callgrind --collect-atstart=no, only the named phase is counted.

#include "BenchSmoke.h"
#include "platform/Dialogs.h"
#include "platform/FileOps.h"
#include "platform/RandomSource.h"
#include "run/KeyTestWindow.h"
#include "shell/MainWindow.h"
#include "shell/ProgramWindows.h"
#include "shell/Startup.h"
#include "support/Controls.h"
#include "support/KeySender.h"
#include "support/TestList.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <valgrind/callgrind.h>

using test_support::Key;

namespace {

const int questions = bench_size(200, 10);

struct Event {
    Key key;
    bool press;
    Qt::KeyboardModifiers mods;
};

// The key events of a combination text: modifiers down, keys down, all up in reverse.
QList<Event> events_for(const QString& combination) {
    QList<Key> keys;
    for (const QString& part : combination.split('+')) {
        if (part == "Ctrl")
            keys << Key{Qt::Key_Control};
        else if (part == "Alt")
            keys << Key{Qt::Key_Alt};
        else if (part == "Shift")
            keys << Key{Qt::Key_Shift};
        else if (part.size() > 1 && part.startsWith('F'))
            keys << Key{Qt::Key_F1 + part.mid(1).toInt() - 1};
        else
            keys << Key{part.at(0).unicode(), 0, part.toLower()};
    }
    QList<Event> events;
    Qt::KeyboardModifiers mods;
    for (const Key& k : keys) {
        mods |= test_support::modifier_of(k);
        events << Event{k, true, mods};
    }
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        events << Event{*it, false, mods};
        mods &= ~test_support::modifier_of(*it);
    }
    return events;
}

void send(QWidget* window, const Event& e) {
    test_support::send_key(window, e.key, e.press, e.mods);
}

// One question's events, then whatever they made pending (layout, repaint of the new
// question), so "shown" means painted.
void send_all(QWidget* window, const QList<Event>& events) {
    for (const Event& e : events)
        send(window, e);
    QCoreApplication::processEvents();
}

ProgramWindows* windows = nullptr;

KeyTestWindow* test_window() {
    return qobject_cast<KeyTestWindow*>(windows->window("frmTest"));
}

void start_run() {
    test_support::select_test_named(windows->main(), "Order entry basics");
    // The instructions notice is a modal box: answered as a user who has read it.
    test_support::answer_notice_ok();
    windows->main().findChild<QPushButton*>("btnRun")->click();
    QWidget* options = windows->window("frmTestoptions");
    test_support::pick(options->findChild<QComboBox*>("cmbType"), 0);
    options->findChild<QSpinBox*>("txtTimes")->setValue(questions);
    options->findChild<QPushButton*>("btnRun")->click();
    QDeadlineTimer deadline(30000);
    while (!test_window()->key_run().running()) {
        if (deadline.hasExpired()) {
            std::fprintf(stderr, "keytest_bench: the run did not start\n");
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

// Answers every question right; returns the events sent and the nanoseconds spent on
// the answers that lead to the next question. The last answer, which closes the window
// and opens the results, is not counted.
qint64 answer_all(QList<QList<Event>>& sent, bool counted) {
    QElapsedTimer timer;
    qint64 spent = 0;
    // Found once: looking the window up by name is the bench's cost, not the answer's.
    KeyTestWindow* window = test_window();
    for (int q = 0; q < questions; ++q) {
        const QList<Event> events = events_for(window->key_run().expected());
        const bool measured = q + 1 < questions;
        timer.start();
        if (counted && measured)
            CALLGRIND_TOGGLE_COLLECT;
        send_all(window, events);
        if (counted && measured)
            CALLGRIND_TOGGLE_COLLECT;
        if (measured) {
            spent += timer.nsecsElapsed();
            sent << events;
        }
    }
    return spent;
}

qint64 deliver_to_empty_window(const QList<QList<Event>>& questions_events, bool counted) {
    QWidget empty;
    empty.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    if (counted)
        CALLGRIND_TOGGLE_COLLECT;
    for (const QList<Event>& events : questions_events)
        send_all(&empty, events);
    if (counted)
        CALLGRIND_TOGGLE_COLLECT;
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("app");
    QTemporaryDir dir;
    const QString folder = dir.filePath("program");
    platform::copy_folder(QCoreApplication::applicationDirPath() + "/../share/brevik", folder);
    // The welcome notice would wait for an answer of its own at the first activation.
    QFile::remove(folder + "/welcome.rtf");
    qputenv("XDG_DATA_HOME", dir.filePath("share").toUtf8());
    platform::Dialogs::set_scripted(true);
    const auto values = shell::program_values({"brevik", "--program-folder", folder});
    if (!values) {
        std::fprintf(stderr, "keytest_bench: could not start\n");
        return 1;
    }
    ProgramWindows program(*values);
    windows = &program;
    if (!program.build()) {
        std::fprintf(stderr, "keytest_bench: could not start\n");
        return 1;
    }
    platform::RandomSource::seed(1);
    start_run();
    QList<QList<Event>> events;
    const qint64 app_ns = answer_all(events, mode == "app");
    if (test_window()->key_run().running()) {
        std::fprintf(stderr, "keytest_bench: the run did not end\n");
        return 1;
    }
    const qint64 bare_ns = deliver_to_empty_window(events, mode == "bare");
    const int measured = questions - 1;
    qsizetype event_count = 0;
    for (const auto& e : events)
        event_count += e.size();
    std::printf("questions measured: %d, key events: %lld\n", measured,
                static_cast<long long>(event_count));
    std::printf("key test window: %.1f us per question\n", app_ns / 1000.0 / measured);
    std::printf("empty window:    %.1f us per question\n", bare_ns / 1000.0 / measured);
    std::printf("ratio: %.2f\n", double(app_ns) / double(bare_ns));
    return 0;
}
