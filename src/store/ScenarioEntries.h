#pragma once

#include <QString>
#include <array>

namespace store {

inline constexpr int choice_count = 5;
using Choices = std::array<QString, choice_count>;

// One scenario question as it is stored.
struct ScenarioEntries {
    QString name;
    QString category;
    QString type;
    bool multiple = true;
    QString imagepath; // empty for no picture
    QString imagefile;
    Choices choices;       // multiple choice
    qint64 answer_key = 0; // key answer: the custom key
    QString scenario;
    QString reason;
};

} // namespace store
