#include "results/QuestionFiguresLoader.h"

#include "results/HistoryStore.h"

#include <QFutureWatcher>
#include <QtConcurrent>

namespace results {

QuestionFiguresLoader::QuestionFiguresLoader(QObject* parent) : QObject(parent) {}

// A worker still reading only holds copies and its own connection: it sees the cancel,
// stops at its next look and closes what it opened.
QuestionFiguresLoader::~QuestionFiguresLoader() {
    cancel();
}

void QuestionFiguresLoader::cancel() {
    ++m_request;
    m_future.cancel();
}

void QuestionFiguresLoader::load(const QString& history_file, const HistoryFilter& filter) {
    cancel();
    const quint64 request = m_request;
    m_future = QtConcurrent::run([history_file, filter](QPromise<QList<QuestionFigures>>& promise) {
        QList<QuestionFigures> figures = HistoryStore::read_question_figures(
            history_file, filter, [&promise] { return promise.isCanceled(); });
        if (!promise.isCanceled())
            promise.addResult(std::move(figures));
    });
    auto* watcher = new QFutureWatcher<QList<QuestionFigures>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, request] {
        watcher->deleteLater();
        // A result of a request given up since is stale, however late it comes.
        const QFuture<QList<QuestionFigures>> future = watcher->future();
        if (request == m_request && !future.isCanceled() && future.resultCount() > 0)
            emit loaded(future.result());
    });
    watcher->setFuture(m_future);
}

} // namespace results
