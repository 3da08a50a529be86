#include "results/QuestionFiguresLoader.h"

#include "results/HistoryStore.h"
#include "results/LatestWork.h"

namespace results {

QuestionFiguresLoader::QuestionFiguresLoader(QObject* parent)
    : QObject(parent), m_work(new LatestWork(this)) {}

void QuestionFiguresLoader::cancel() {
    m_work->cancel();
}

void QuestionFiguresLoader::load(const QString& history_file, const HistoryFilter& filter) {
    m_work->start(
        [history_file, filter](const LatestWork::Stopped& stopped) {
            return HistoryStore::read_question_figures(history_file, filter, stopped);
        },
        [this](const QList<QuestionFigures>& figures) { emit loaded(figures); });
}

} // namespace results
