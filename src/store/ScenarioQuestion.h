#pragma once

#include <QString>
#include <QStringList>

namespace store {

// One row of a scenario test's question query, with the custom key that answers it
// when it is a key-answer question.
struct ScenarioQuestion {
    QString key;
    QString displayname;
    QString scenario;
    QString imagepath;
    QString imagefile;
    QString optiontype;
    QStringList choices; // choice1 to choice5
    QString reason;
    // Key answer only: the custom key's combination and display name, empty when the
    // custom key was not found.
    QString answer_keys;
    QString answer_name;

    bool key_answer() const { return optiontype == QLatin1String("K"); }
    QString choice(int number) const { return choices.value(number - 1); }
};

} // namespace store
