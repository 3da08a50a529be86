#include "authoring/ScenarioRules.h"

#include "platform/CopyIntoPlace.h"
#include "store/SqlText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace authoring {

namespace {
QString quoted(const QString& text) {
    return '\'' + store::double_apostrophes(text) + '\'';
}

// The values the two statements share, trimmed where the user typed them.
struct Values {
    QString optiontype;
    Choices choices;
};

Values values_of(const ScenarioEntries& e) {
    Values v;
    v.optiontype = e.multiple ? QStringLiteral("M") : QStringLiteral("K");
    if (e.multiple) {
        for (int i = 0; i < choice_count; ++i)
            v.choices[i] = e.choices[i].trimmed();
    } else {
        v.choices[0] = QString::number(e.answer_key);
    }
    return v;
}

// A choice of spaces only would be stored empty and drop its question from every run.
bool filled(const QString& choice) {
    return !choice.trimmed().isEmpty();
}
} // namespace

ChoiceCheck check_choices(const Choices& entered) {
    ChoiceCheck check{entered, {}, -1};
    Choices& c = check.choices;
    for (int i : {3, 2})
        if (filled(c[i + 1]) && !filled(c[i])) {
            c[i] = c[i + 1];
            c[i + 1].clear();
        }
    const QString problems[] = {QStringLiteral("Please specify the \"Best\" choice\n"),
                                QStringLiteral("Please specify the first \"Wrong\" choice\n"),
                                QStringLiteral("Please specify the second \"Wrong\" choice\n")};
    QString listed;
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
    return text.left(text.at(room - 1).isHighSurrogate() ? room - 1 : room);
}

bool inside_folder(const QString& folder, const QString& path) {
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + '/';
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return file.startsWith(base, Qt::CaseInsensitive);
}

QString copy_target(const QString& images_folder, const QString& picture) {
    return QDir(images_folder).filePath(QFileInfo(picture).fileName());
}

bool same_file_content(const QString& a, const QString& b) {
    QFile fa(a);
    QFile fb(b);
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

QString insert_scenario_statement(const ScenarioEntries& e) {
    const Values v = values_of(e);
    QStringList values{e.name.trimmed(), e.category.trimmed(), e.type.trimmed(),
                       v.optiontype,     e.imagepath,          e.imagefile};
    for (const QString& c : v.choices)
        values << c;
    values << e.scenario.trimmed() << e.reason.trimmed();
    QStringList quoted_values;
    for (const QString& value : values)
        quoted_values << quoted(value);
    return QStringLiteral("INSERT INTO tblScenarios (displayname,category,type,optiontype,"
                          "imagepath,imagefile,choice1,choice2,choice3,choice4,choice5,scenario,"
                          "reason) VALUES (") +
           quoted_values.join(',') + ')';
}

QString update_scenario_statement(const ScenarioEntries& e, qint64 key) {
    const Values v = values_of(e);
    QString s = QStringLiteral("UPDATE tblScenarios SET displayname=") + quoted(e.name.trimmed()) +
                QStringLiteral(", category=") + quoted(e.category.trimmed()) +
                QStringLiteral(", type=") + quoted(e.type.trimmed()) +
                QStringLiteral(", optiontype=") + quoted(v.optiontype) +
                QStringLiteral(", imagepath=") + quoted(e.imagepath) +
                QStringLiteral(", imagefile=") + quoted(e.imagefile) + ',';
    for (int i = 0; i < choice_count; ++i)
        s += QStringLiteral(" choice%1=").arg(i + 1) + quoted(v.choices[i]) + ',';
    return s + QStringLiteral(" scenario=") + quoted(e.scenario.trimmed()) +
           QStringLiteral(", reason=") + quoted(e.reason.trimmed()) +
           QStringLiteral(" WHERE key=") + QString::number(key);
}

QString scenario_row_statement(qint64 key) {
    return QStringLiteral("SELECT * FROM tblScenarios WHERE key=") + QString::number(key);
}

QString custom_key_name_statement(qint64 key) {
    return QStringLiteral("SELECT displayname FROM tblKeys WHERE key=") + QString::number(key);
}

QString custom_key_by_name_statement(const QString& name) {
    return QStringLiteral("SELECT key FROM tblKeys WHERE displayname=") + quoted(name);
}

QString custom_key_count_statement() {
    return QStringLiteral("SELECT count(key) as totcnt FROM tblKeys;");
}

QString custom_key_list_statement() {
    return QStringLiteral(
        "SELECT DISTINCT(displayname) FROM tblKeys WHERE keys <> 'None' ORDER BY displayname;");
}

} // namespace authoring
