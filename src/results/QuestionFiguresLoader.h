#pragma once

#include "results/HistoryQuery.h"
#include "results/QuestionFigures.h"

#include <QList>
#include <QObject>

namespace platform {
class LatestWork;
}

namespace results {

// Works out the question figures of a long history away from the caller's thread, on a
// connection of its own, and hands them back by a signal. Only the latest request is ever
// answered: a new one, or cancel(), gives up the one before.
class QuestionFiguresLoader : public QObject {
    Q_OBJECT
public:
    explicit QuestionFiguresLoader(QObject* parent = nullptr);

    void load(const QString& history_file, const HistoryFilter& filter);
    void cancel();

signals:
    void loaded(const QList<results::QuestionFigures>& figures);
    // The history could not be read: nothing is loaded.
    void failed(const results::ReadFailure& failure);

private:
    platform::LatestWork* m_work = nullptr;
};

} // namespace results
