/*
 * Holds the scenario wizard's rules that need no window. check_choices closes gaps among the
 * choices and lists the missing ones, and fitted_text trims text without splitting a surrogate
 * pair. The picture helpers decide whether a picture is used in place or copied into the images
 * folder, compare file contents and copy.
 */
#include "authoring/ScenarioRules.h"

#include "platform/CopyIntoPlace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace authoring {

namespace {
// A choice of spaces only would be stored empty and drop its question from every run.
bool filled(const QString& choice) {
    return !choice.trimmed().isEmpty();
}
} // namespace

ChoiceCheck check_choices(const Choices& entered) {
    // focus starts at -1 and stays there when every choice from 1 to 3 is filled.
    ChoiceCheck check{entered, {}, -1};
    Choices& c = check.choices;
    // Moves a filled choice down into the empty slot just before it, from the back. With A, B,
    // empty, empty, E: at i=3 the E moves to slot 3, and at i=2 it moves to slot 2, giving A, B,
    // E, empty, empty.
    for (int i : {3, 2})
        if (filled(c[i + 1]) && !filled(c[i])) {
            c[i] = c[i + 1];
            c[i + 1].clear();
        }
    const QString problems[] = {QStringLiteral("Please specify the \"Best\" choice\n"),
                                QStringLiteral("Please specify the first \"Wrong\" choice\n"),
                                QStringLiteral("Please specify the second \"Wrong\" choice\n")};
    QString listed;
    // Each missing choice among the first three adds a line, and focus points at the first of
    // them.
    for (int i = 0; i < 3; ++i) {
        if (filled(c[i]))
            continue;
        listed += problems[i];
        if (check.focus < 0)
            check.focus = i;
    }
    if (!listed.isEmpty())
        check.message = QStringLiteral("Please correct the following to continue:\n\n") + listed;
    return check;
}

QString fitted_text(const QString& text, qsizetype room) {
    if (room >= text.size())
        return text;
    if (room <= 0)
        return {};
    // If the unit at room-1 starts a surrogate pair, one unit less is kept. For room 3, the text
    // "ab" followed by a two-unit character gives "ab".
    return text.left(text.at(room - 1).isHighSurrogate() ? room - 1 : room);
}

bool inside_folder(const QString& folder, const QString& path) {
    // The trailing '/' keeps a folder "img" from matching a path in "img2"; the folder's own path
    // fails the test too.
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + '/';
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return file.startsWith(base, Qt::CaseInsensitive);
}

QString copy_target(const QString& images_folder, const QString& picture) {
    // Only the file name is kept; the folders of the source path are dropped.
    return QDir(images_folder).filePath(QFileInfo(picture).fileName());
}

bool same_file_content(const QString& a, const QString& b) {
    QFile fa(a);
    QFile fb(b);
    // A size mismatch returns before anything is read, and a file that cannot be opened counts as
    // different.
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    return fa.readAll() == fb.readAll();
}

QString picture_name_taken_text(const QString& file_name) {
    return QStringLiteral("A different picture named \"") + file_name +
           QStringLiteral("\" is already in the images folder. Choose another name.");
}

platform::Result copy_picture(const QString& source, const QString& target) {
    // Complete or not at all, and never over a file that appeared meanwhile.
    return platform::copy_into_place(source, target);
}

} // namespace authoring
