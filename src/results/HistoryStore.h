#pragma once

#include "platform/Result.h"
#include "results/HistoryQuery.h"
#include "results/HistoryRecord.h"
#include "results/QuestionFigures.h"
#include "results/ReviewSchedule.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace results {

// The history of every finished run, kept in its own database beside the groups
// (History/history.db in the program folder) on a connection of its own, so the groups
// stay plain folders that can be copied and shared.
class HistoryStore {
public:
    enum class State { Closed, Ready, ReadOnly, Unavailable };

    explicit HistoryStore(const QString& file);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    static QString file_in(const QString& program_folder);

    // Opens the history, creating it when missing or empty (as a first start cut short
    // leaves it). A damaged file is renamed aside with the date and a new history started;
    // a read-only one is opened for reading only. Both leave a notice for the user.
    // Opening again once open does nothing.
    State open();
    // Sets the history aside as damaged and starts a new one, as opening does with a file
    // found damaged; leaves a notice either way.
    State start_anew();
    State state() const { return m_state; }
    QString file() const { return m_file; }

    // What the user should be told about the history, each thing only once: a damaged
    // file set aside, a read-only or unusable history, each run that could not be kept.
    // Empty when there is nothing new to tell.
    QString take_notice();

    // Keeps one run and its answers, all or nothing. Why a run could not be kept is also
    // told in the notice.
    platform::Result write_run(const HistoryRecord& record);

    // The first failure of the readings below since last taken. A reading that fails
    // gives nothing rather than the part it could read.
    ReadFailure take_read_failure();

    QList<HistoryTest> tests() const;
    QList<RunPoint> runs(const HistoryFilter& filter) const;
    QList<AnswerPoint> answers(const HistoryFilter& filter) const;
    // Per question, in the order first answered; the numbers of a keyed answer are read
    // from an index that holds them, the texts only of the few answers that need them.
    QList<QuestionFigures> question_figures(const HistoryFilter& filter) const;
    // The same on a connection of its own to this file, for any thread; gives up with
    // nothing as soon as `stopped` says so.
    static QList<QuestionFigures> read_question_figures(const QString& file,
                                                        const HistoryFilter& filter,
                                                        const std::function<bool()>& stopped,
                                                        ReadFailure* failure = nullptr);

    // The histories of the questions with a key, exactly as question_histories() makes
    // them of answers() and runs(), read without the answers' texts so a long history is
    // read quickly; the same on a connection of its own for any thread, giving up with
    // nothing as soon as `stopped` says so.
    QList<QuestionHistory> keyed_histories(const HistoryFilter& filter) const;
    static QList<QuestionHistory> read_keyed_histories(const QString& file,
                                                       const HistoryFilter& filter,
                                                       const std::function<bool()>& stopped,
                                                       ReadFailure* failure = nullptr);
    // How many answers the runs a filter selects hold, as the runs count them.
    qint64 answer_count(const HistoryFilter& filter) const;

    // Each table to its own CSV file (RFC 4180, UTF-8), with a header line. Both files
    // are written whole or neither is: a failure says why, and files of an earlier export
    // stay as they were.
    platform::Result export_csv(const QString& runs_file, const QString& answers_file) const;

    QSqlDatabase database() const;

private:
    static bool is_sound(const QString& file);
    bool open_file(bool read_only);
    bool create_schema();
    bool has_schema() const;
    bool set_aside_damaged();
    void tell(const QString& text);
    void note(const ReadFailure& failure) const;
    template <typename Read> auto noted(Read read) const;

    QString m_file;
    QString m_connection;
    State m_state = State::Closed;
    QString m_notice;
    QString m_not_kept; // why no run can be kept, while the history cannot take them
    mutable ReadFailure m_read_failure;
};

} // namespace results
