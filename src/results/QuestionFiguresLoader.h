#pragma once

#include "results/HistoryQuery.h"
#include "results/QuestionFigures.h"

#include <QFuture>
#include <QList>
#include <QObject>

namespace results {

// Works out the question figures of a long history away from the caller's thread, on a
// connection of its own, and hands them back by a queued signal. Only the latest request
// is ever answered: a new one, or cancel(), gives up the one before.
class QuestionFiguresLoader : public QObject {
    Q_OBJECT
public:
    explicit QuestionFiguresLoader(QObject* parent = nullptr);
    ~QuestionFiguresLoader() override;

    void load(const QString& history_file, const HistoryFilter& filter);
    void cancel();

signals:
    void loaded(const QList<results::QuestionFigures>& figures);

private:
    QFuture<QList<QuestionFigures>> m_future;
    quint64 m_request = 0;
};

} // namespace results
