/*
 * Base of the test editor dialogs. open_for stores the test and whether it is being changed, then
 * shows the window. On each show the program itself asks for, the subclass refills the window
 * through fill_on_showing, and the name it then shows is recorded. That opening name lets
 * name_taken pass the test's own name and lets saves_as_new choose between insert, update and the
 * rename-or-copy question. make_name_field must have run before the first show, since showEvent
 * reads txtName.
 */
#include "authoring/TestEditor.h"

#include "platform/DefaultButton.h"
#include "platform/Dialogs.h"
#include "store/GroupSession.h"

#include <QLineEdit>
#include <QShowEvent>

TestEditor::TestEditor(store::GroupSession& session, const store::ProgramValues& values,
                       QWidget* parent)
    : QDialog(parent), m_values(values), m_catalogue(session.catalogue()) {
    // Escape rejects without a close event; every way out ends in finished().
    connect(this, &QDialog::finished, this, &TestEditor::closed);
}

void TestEditor::open_for(const store::TestRow& test, bool change) {
    m_test = test;
    m_change = change;
    show();
}

void TestEditor::set_name_check(std::function<bool(const QString&)> name_exists) {
    m_name_exists = std::move(name_exists);
}

void TestEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, not from show(), so the fields keep what
    // was typed.
    if (event->spontaneous())
        return;
    fill_on_showing();
    m_opening_name = txtName->text();
    txtName->setFocus();
}

QLineEdit* TestEditor::make_name_field(const QString& hint) {
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(100);
    txtName->setToolTip(hint);
    return txtName;
}

bool TestEditor::name_taken(const QString& name) const {
    // E.g. opened as "Speed", saving as "Speed" is never taken, even though the main list holds
    // that name.
    const bool same_test = !m_opening_name.isEmpty() && m_opening_name == name;
    return !same_test && m_name_exists && m_name_exists(name);
}

bool TestEditor::saves_as_new(const QString& name) {
    if (m_opening_name.isEmpty())
        return true;
    if (m_opening_name == name)
        return false;
    return platform::Dialogs::message(this, QStringLiteral("Rename Test?"),
                                      QStringLiteral("You have changed the name of the test.\nYou "
                                                     "have two choices.\nClick \"Yes\" to rename "
                                                     "this test\nClick \"No\" to create this as a "
                                                     "new test\n"),
                                      platform::MsgIcon::None,
                                      platform::Yes | platform::No) != platform::Yes;
}

void TestEditor::focus_field(QWidget* field) {
    field->setFocus();
    if (field == txtName)
        txtName->selectAll();
}
