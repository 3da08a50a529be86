/*
 * Exercises shell::SingleInstance inside one process, with two objects on one folder standing for
 * two copies of the program. claim takes the folder's lock and fails while another object holds
 * it. The loser then asks the holder to come to the front, or hands it an archive path, and the
 * holder reports these through frontRequested and importRequested, which QSignalSpy counts. Other
 * cases check that folders are independent, that a symbolic link reaches the same lock, that
 * destroying the holder frees it, that the lock file's age and leftover content do not matter, and
 * that a holder which never answers does not stall later asks.
 */
#include "shell/SingleInstance.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void second_start_brings_first_to_front();
    void second_start_hands_over_a_group_archive();
    void folders_are_independent();
    void same_folder_by_another_spelling();
    void released_when_first_ends();
    void long_running_copy_keeps_its_lock();
    void holder_line_replaces_a_longer_one();
    void holder_that_stopped_answering_is_not_waited_for();
};

void TestSingleInstance::second_start_brings_first_to_front() {
    QTemporaryDir dir;
    shell::SingleInstance first(dir.path());
    QSignalSpy front(&first, &shell::SingleInstance::frontRequested);
    QVERIFY(first.claim());

    shell::SingleInstance second(dir.path());
    QVERIFY(!second.claim());
    QVERIFY(second.ask_holder_to_front());
    // QTRY_COMPARE spins the event loop until the holder has seen the request; a second ask is
    // counted again.
    QTRY_COMPARE(front.count(), 1);
    QVERIFY(second.ask_holder_to_front());
    QTRY_COMPARE(front.count(), 2);
}

void TestSingleInstance::second_start_hands_over_a_group_archive() {
    QTemporaryDir dir;
    shell::SingleInstance first(dir.path());
    QSignalSpy front(&first, &shell::SingleInstance::frontRequested);
    QSignalSpy import(&first, &shell::SingleInstance::importRequested);
    QVERIFY(first.claim());

    shell::SingleInstance second(dir.path());
    QVERIFY(!second.claim());
    // A name with a non-ASCII letter, a comma and quotes, which must arrive unchanged.
    const QString file = dir.filePath("Desk ñ, \"A\".brevikgroup");
    QVERIFY(second.hand_over_import(file));
    QTRY_COMPARE(import.count(), 1);
    QCOMPARE(import.constFirst().constFirst().toString(), file);
    // The hand-over also raises frontRequested once.
    QCOMPARE(front.count(), 1);
    // A plain second start still only asks for the front.
    QVERIFY(second.ask_holder_to_front());
    QTRY_COMPARE(front.count(), 2);
    // A plain ask adds a front request and no import.
    QCOMPARE(import.count(), 1);
}

void TestSingleInstance::folders_are_independent() {
    QTemporaryDir a;
    QTemporaryDir b;
    shell::SingleInstance on_a(a.path());
    shell::SingleInstance on_b(b.path());
    QVERIFY(on_a.claim());
    // Both claims succeed because each folder has its own lock.
    QVERIFY(on_b.claim());
    QSignalSpy front_a(&on_a, &shell::SingleInstance::frontRequested);
    QSignalSpy front_b(&on_b, &shell::SingleInstance::frontRequested);
    shell::SingleInstance later_b(b.path());
    QVERIFY(!later_b.claim());
    QVERIFY(later_b.ask_holder_to_front());
    QTRY_COMPARE(front_b.count(), 1);
    QCOMPARE(front_a.count(), 0);
}

void TestSingleInstance::same_folder_by_another_spelling() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("groups"));
    // The link and the real folder are two spellings of one place, and the trailing slash on the
    // second path adds one more difference.
    QVERIFY(QFile::link(dir.filePath("groups"), dir.filePath("link")));
    shell::SingleInstance first(dir.filePath("groups"));
    QVERIFY(first.claim());
    QSignalSpy front(&first, &shell::SingleInstance::frontRequested);
    shell::SingleInstance second(dir.filePath("link/"));
    // Claiming through the link fails, so the two paths count as one folder.
    QVERIFY(!second.claim());
    QVERIFY(second.ask_holder_to_front());
    QTRY_COMPARE(front.count(), 1);
}

void TestSingleInstance::released_when_first_ends() {
    QTemporaryDir dir;
    {
        shell::SingleInstance first(dir.path());
        QVERIFY(first.claim());
    }
    shell::SingleInstance next(dir.path());
    QVERIFY(next.claim());
    QSignalSpy front(&next, &shell::SingleInstance::frontRequested);
    shell::SingleInstance later(dir.path());
    QVERIFY(!later.claim());
    QVERIFY(later.ask_holder_to_front());
    QTRY_COMPARE(front.count(), 1);
}

// A lock is stale because its owner died, never because it is old.
void TestSingleInstance::long_running_copy_keeps_its_lock() {
    QTemporaryDir dir;
    shell::SingleInstance first(dir.path());
    QVERIFY(first.claim());
    QFile lock(dir.filePath(".brevik.lock"));
    QVERIFY(lock.open(QIODevice::ReadWrite));
    // The lock file is backdated by a day; the second copy must still treat it as held.
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addDays(-1),
                             QFileDevice::FileModificationTime));
    lock.close();
    shell::SingleInstance second(dir.path());
    QVERIFY(!second.claim());
}

// The lock file names its holder alone, whatever an earlier holder left there.
void TestSingleInstance::holder_line_replaces_a_longer_one() {
    QTemporaryDir dir;
    QFile lock(dir.filePath(".brevik.lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    // Content longer than the new holder line, which the claim must replace entirely.
    lock.write("4194303000\nleft over\n");
    lock.close();
    shell::SingleInstance holder(dir.path());
    QVERIFY(holder.claim());
    QVERIFY(lock.open(QIODevice::ReadOnly));
    // The whole file must be exactly this process's id followed by one newline, with nothing of
    // the old content after it.
    QCOMPARE(lock.readAll(), QByteArray::number(QCoreApplication::applicationPid()) + '\n');
}

// A copy hung in a long task never takes its rings; later starts must still end quickly.
void TestSingleInstance::holder_that_stopped_answering_is_not_waited_for() {
    QTemporaryDir dir;
    // The event loop does not run until the final wait, so the holder cannot answer before then.
    shell::SingleInstance hung(dir.path());
    QVERIFY(hung.claim());
    shell::SingleInstance later(dir.path());
    QVERIFY(!later.claim());
    QElapsedTimer clock;
    clock.start();
    bool answered = true;
    // The loop stops at the first ask that gets no answer. Such an ask must come, and all the asks
    // together must take under a second.
    for (int start = 0; start < 64 && answered; ++start)
        answered = later.ask_holder_to_front();
    QVERIFY(!answered);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    // Once the event loop runs, the asks that were sent still reach the holder.
    QSignalSpy front(&hung, &shell::SingleInstance::frontRequested);
    QTRY_VERIFY(front.count() > 0);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
