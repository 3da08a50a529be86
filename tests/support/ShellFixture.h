#pragma once

// A fresh copy of the shipped program folder per test, every window built on it, and
// every dialog answered through the script.

#include "platform/Dialogs.h"
#include "platform/FileOps.h"
#include "shell/MainWindow.h"
#include "shell/Startup.h"
#include "store/ProgramValues.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>

namespace test_support {

class ShellFixture {
public:
    ShellFixture() {
        platform::Dialogs::set_scripted(true);
        platform::Dialogs::clear();
        // Home on the same file system as the groups, so the Trash is the one in home.
        qputenv("HOME", m_dir.filePath("home").toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath("home/share").toUtf8());
        program_folder = m_dir.filePath("program/");
        platform::copy_folder(qEnvironmentVariable("BREVIK_SHIPPED"), program_folder);
    }
    ~ShellFixture() { shell::destroy_windows(); }

    bool build(QList<int>* steps = nullptr) {
        shell::set_program_values({"brevik", "--program-folder", program_folder});
        app::first_activation = true;
        return shell::build_windows([steps](int s) {
            if (steps)
                *steps << s;
        });
    }

    // Makes the group "name" as a copy of the given group folder.
    void add_group(const QString& name, const QString& from = "Blank") {
        platform::copy_folder(program_folder + from, program_folder + name);
    }

    void switch_to(const QString& group) {
        Form1->set_testtype(group);
        Form1->cmbUseChange();
    }

    QString program_folder;

private:
    QTemporaryDir m_dir;
};

inline QComboBox* group_list() {
    return Form1->findChild<QComboBox*>("cmbUse");
}

inline QStringList captions_of(const QString& kind) {
    QStringList list;
    for (const auto& d : platform::Dialogs::shown_of(kind))
        list << d.caption;
    return list;
}

} // namespace test_support
