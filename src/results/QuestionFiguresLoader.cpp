/*
 * Runs a question-figures read of a history file on a LatestWork and turns its outcome into the
 * loaded or failed signal. Each load() or cancel() replaces or drops the work before it.
 */
#include "results/QuestionFiguresLoader.h"

#include "platform/LatestWork.h"
#include "results/HistoryStore.h"

namespace results {

QuestionFiguresLoader::QuestionFiguresLoader(QObject* parent)
    : QObject(parent), m_work(new platform::LatestWork(this)) {}

void QuestionFiguresLoader::cancel() {
    m_work->cancel();
}

// The file name and the filter are captured by value, and the stop flag goes to the reader, so a
// superseded read can end early.
void QuestionFiguresLoader::load(const QString& history_file, const HistoryFilter& filter) {
    m_work->start(
        [history_file, filter](const platform::LatestWork::Stopped& stopped) {
            ReadFailure failure;
            QList<QuestionFigures> figures =
                HistoryStore::read_question_figures(history_file, filter, stopped, &failure);
            return std::pair(std::move(figures), failure);
        },
        [this](const std::pair<QList<QuestionFigures>, ReadFailure>& read) {
            if (read.second)
                emit failed(read.second);
            else
                emit loaded(read.first);
        });
}

} // namespace results
