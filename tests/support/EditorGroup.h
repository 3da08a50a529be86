#pragma once

// A group of its own for the test editors: the shipped program folder with one more
// group "Desk", made from Blank and filled with the given custom keys.

#include "support/ShellFixture.h"
#include "support/TestList.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace test_support {

struct DeskKey {
    const char* name;
    const char* keys;
    const char* category;
    const char* type;
};

inline QString sql_text(const QString& text) {
    return '\'' + QString(text).replace('\'', "''") + '\'';
}

inline bool open_desk(ShellFixture& f, const QList<DeskKey>& keys) {
    f.add_group("Desk");
    if (!f.build())
        return false;
    f.switch_to("Desk");
    if (f.values().current_group != QLatin1String("Desk/"))
        return false;
    for (const DeskKey& k : keys)
        if (!f.session().ADOCommand1.execute(
                "INSERT INTO tblKeys (displayname,keys,category,type) VALUES (" + sql_text(k.name) +
                ',' + sql_text(k.keys) + ',' + sql_text(k.category) + ',' + sql_text(k.type) + ')'))
            return false;
    f.main().cmbTestChange();
    platform::Dialogs::clear();
    return true;
}

inline void trigger(ShellFixture& f, const char* action) {
    f.main().findChild<QAction*>(action)->trigger();
}

inline void click(QWidget* window, const char* button) {
    window->findChild<QPushButton*>(button)->click();
}

// Selects the main list's row of the named test, as a click does.
inline bool select_test(ShellFixture& f, const QString& name) {
    return select_test_named(f.main(), name);
}

// One column of every row of a query.
inline QStringList column_of(ShellFixture& f, const QString& sql, const QString& column) {
    store::Query& q = f.session().ADOQuery1;
    QStringList values;
    if (!q.open(sql))
        return {"query failed: " + sql};
    for (q.first(); !q.eof(); q.next())
        values << q.text(column);
    q.close();
    return values;
}

// The texts of a list's selected entries, top to bottom.
inline QStringList selected_texts(const QListWidget* list) {
    QStringList texts;
    for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->isSelected())
            texts << list->item(r)->text();
    return texts;
}

inline QString last_message_text() {
    const auto shown = platform::Dialogs::shown_of("message");
    return shown.isEmpty() ? QString() : shown.last().text;
}

inline QString last_message_caption() {
    const auto shown = platform::Dialogs::shown_of("message");
    return shown.isEmpty() ? QString() : shown.last().caption;
}

} // namespace test_support
