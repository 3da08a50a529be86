#pragma once

// A history whose file is sound at its head and schema but damaged further in, as a disk
// error leaves it: the runs read, the answers of one run do not.

#include "results/HistoryStore.h"

#include <QDateTime>
#include <QFile>

namespace test_support {

// The text that marks the answer whose pages get damaged.
inline const QByteArray damaged_answer_mark = "DAMAGED-ANSWER-MARK";

// Keeps `runs` runs of test 7 in group General, `per_run` answers each, at `file`; one
// answer in the middle carries the mark. Closing the history checkpoints its log into the
// file, so the file alone holds every page.
inline bool write_history(const QString& file, int runs, int per_run) {
    results::HistoryStore history(file);
    if (history.open() != results::HistoryStore::State::Ready)
        return false;
    const QDateTime start = QDateTime::currentDateTime().addDays(-30);
    for (int r = 0; r < runs; ++r) {
        results::HistoryRecord record{{"General", 7, "Orders", "Keyboard", "Practice", "Random",
                                       start.addSecs(r * 3600), per_run, per_run, per_run, 0, 0, 0,
                                       1.0},
                                      {}};
        for (int a = 0; a < per_run; ++a) {
            const bool marked = r == runs / 2 && a == per_run / 2;
            const QString name = marked ? QString::fromLatin1(damaged_answer_mark)
                                        : QStringLiteral("Question %1").arg(a);
            record.answers << results::HistoryAnswer{
                a + 1, a + 1, name, "Ctrl+B", 1000 + a, marked ? 1 : 0, marked ? name : QString()};
        }
        if (!history.write_run(record))
            return false;
    }
    return true;
}

// Overwrites every page that holds the mark (the answer's row and its index entry) with
// bytes no page starts with; the first page, with the header and the schema, stays.
inline bool damage_marked_pages(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = f.readAll();
    const int page_size = (uchar(bytes[16]) << 8) | uchar(bytes[17]);
    int damaged = 0;
    for (qsizetype at = bytes.indexOf(damaged_answer_mark); at >= 0;
         at = bytes.indexOf(damaged_answer_mark, at + 1)) {
        const qsizetype page = at / page_size;
        if (page == 0)
            return false;
        bytes.replace(page * page_size, page_size, QByteArray(page_size, '\xff'));
        ++damaged;
    }
    return damaged > 0 && f.seek(0) && f.write(bytes) == bytes.size();
}

inline bool write_damaged_history(const QString& file, int runs = 20, int per_run = 100) {
    return write_history(file, runs, per_run) && damage_marked_pages(file);
}

} // namespace test_support
