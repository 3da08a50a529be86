/*
 * Builds the questions a scenario run asks from the stored test text and its rows, then phrases
 * the message about what was left out. question_list picks the rows, unaskable classifies each
 * one, and plan_scenario_run keeps the askable ones in list order and tallies each skipped key
 * once; skipped_message turns those tallies into text.
 */
#include "run/ScenarioPlan.h"

#include "store/TestEncoding.h"

#include <QSet>

namespace run {

namespace {
QList<ScenarioQuestion> question_list(const QString& test_text,
                                      const QList<ScenarioQuestion>& rows) {
    // For a filter test the rows themselves are the list, in row order.
    if (store::is_filter_test(test_text))
        return rows;
    QList<ScenarioQuestion> list;
    // Otherwise the text is a comma list of keys, and each key takes the first row with that key.
    // An unknown key adds nothing; a repeated key adds its row again.
    for (const QString& key : test_text.split(',')) {
        for (const ScenarioQuestion& row : rows) {
            if (row.key == key) {
                list << row;
                break;
            }
        }
    }
    return list;
}

QString count_text(int count, const char* one, const char* many) {
    return QString::number(count) + ' ' + QLatin1String(count == 1 ? one : many);
}
} // namespace

Unaskable unaskable(const ScenarioQuestion& question) {
    // A key answer needs only its answer keys; empty ones mean its custom key is gone.
    if (question.key_answer())
        return question.answer_keys.isEmpty() ? Unaskable::CustomKeyGone : Unaskable::No;
    int filled = 0;
    for (const QString& choice : question.choices)
        filled += choice.isEmpty() ? 0 : 1;
    // Choice 1 must be filled and at least three choices in all; two filled choices make it too
    // few.
    return question.choice(1).isEmpty() || filled < 3 ? Unaskable::TooFewChoices : Unaskable::No;
}

ScenarioPlan plan_scenario_run(const QString& test_text, const QList<ScenarioQuestion>& rows) {
    ScenarioPlan plan;
    QSet<QString> counted;
    for (const ScenarioQuestion& question : question_list(test_text, rows)) {
        const Unaskable why = unaskable(question);
        if (why == Unaskable::No) {
            plan.questions << question;
            continue;
        }
        // A key the list names twice is tallied once if skipped, but asked twice if askable.
        if (counted.contains(question.key))
            continue;
        counted.insert(question.key);
        ++(why == Unaskable::CustomKeyGone ? plan.without_custom_key : plan.too_few_choices);
    }
    return plan;
}

QString skipped_message(const ScenarioPlan& plan) {
    QString text = count_text(plan.skipped(), "question of this test cannot be asked",
                              "questions of this test cannot be asked") +
                   QStringLiteral(" and will be skipped:");
    if (plan.without_custom_key > 0)
        text += '\n' +
                count_text(plan.without_custom_key, "question answers with a custom key",
                           "questions answer with a custom key") +
                QStringLiteral(" that no longer exists.");
    if (plan.too_few_choices > 0)
        text += '\n' +
                count_text(plan.too_few_choices, "multiple-choice question has",
                           "multiple-choice questions have") +
                QStringLiteral(" no best choice or fewer than three choices.");
    return text + QStringLiteral("\n\nEdit or delete these questions to include them again.");
}

int longest_scenario(const QList<ScenarioQuestion>& rows) {
    qsizetype longest = 0;
    for (const ScenarioQuestion& row : rows)
        longest = std::max(longest, row.scenario.size());
    return int(longest);
}

} // namespace run
