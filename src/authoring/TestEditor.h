#pragma once

#include "store/TestRow.h"

#include <QDialog>
#include <functional>

class QLineEdit;

namespace store {
class GroupCatalogue;
class GroupSession;
struct ProgramValues;
} // namespace store

// What the two test editors (by choices, by filter) share: the test they open for, its
// name field, the duplicate-name check against the main list, the rename-or-copy question
// of a changed name, and the signals every way out ends in.
class TestEditor : public QDialog {
    Q_OBJECT
public:
    // Shows the window for a new test of the test's kind, or to change the given test.
    void open_for(const store::TestRow& test, bool change);
    // The main list's duplicate-name test (test_name_exists).
    void set_name_check(std::function<bool(const QString&)> name_exists);

signals:
    // A test was inserted or updated.
    void saved();
    // Whatever way the window goes: Save, Cancel, Escape, close box.
    void closed();

protected:
    TestEditor(store::GroupSession& session, const store::ProgramValues& values, QWidget* parent);

    void showEvent(QShowEvent* event) override;
    // Fills the window for m_test; the name it opens with is kept afterwards.
    virtual void fill_on_showing() = 0;

    // The "Test Name" field, up to 100 characters.
    QLineEdit* make_name_field(const QString& hint);
    // Another test already has this name; the opening name is the test's own.
    bool name_taken(const QString& name) const;
    // Whether the save inserts a new test: always for a new one; for a changed name the
    // user chooses between renaming (No insert) and a copy.
    bool saves_as_new(const QString& name);
    // Focuses the field at fault, the name selected whole.
    void focus_field(QWidget* field);

    const store::ProgramValues& m_values;
    store::GroupCatalogue& m_catalogue;
    store::TestRow m_test;
    bool m_change = false;
    QString m_opening_name;
    QLineEdit* txtName = nullptr;

private:
    std::function<bool(const QString&)> m_name_exists;
};
