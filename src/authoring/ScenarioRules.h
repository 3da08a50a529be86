#pragma once

#include "platform/FileOps.h"
#include "store/ScenarioEntries.h"

#include <QString>
#include <QStringList>
#include <array>

// The rules of the scenario question wizard that need no window: its checks and where a
// chosen picture goes.
namespace authoring {

using store::choice_count;
using store::Choices;
using store::ScenarioEntries;

// The multiple-choice page: gaps at the end closed, and what is still missing.
struct ChoiceCheck {
    Choices choices;
    QString message; // empty when the page passes
    int focus = -1;  // the first missing of choices 1 to 3 (0-based)
};
ChoiceCheck check_choices(const Choices& entered);

// As much of `text` as fits into `room` characters, never half of a character that takes
// two UTF-16 units.
QString fitted_text(const QString& text, qsizetype room);

// A picture lies in the images folder, or one of its sub-folders, and is used in place.
bool inside_folder(const QString& folder, const QString& path);
// Where a picture from elsewhere is copied first.
QString copy_target(const QString& images_folder, const QString& picture);
// Two files with the same bytes count as the same picture.
bool same_file_content(const QString& a, const QString& b);
// Said when the name chosen for a copy already holds another picture.
QString picture_name_taken_text(const QString& file_name);
// Copies without ever replacing a file; complete or not at all, with the reason when not.
platform::Result copy_picture(const QString& source, const QString& target);

} // namespace authoring
