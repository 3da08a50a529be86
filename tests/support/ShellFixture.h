#pragma once

// A fresh copy of the shipped program folder per test, every window built on it, and
// every dialog answered through the script.

#include "platform/Dialogs.h"
#include "platform/FileOps.h"
#include "shell/GroupSwitcher.h"
#include "shell/MainWindow.h"
#include "shell/ProgramWindows.h"
#include "shell/Startup.h"
#include "store/ProgramValues.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace test_support {

class ShellFixture {
    QTemporaryDir m_dir; // outlives the windows

public:
    ShellFixture() {
        platform::Dialogs::set_scripted(true);
        platform::Dialogs::clear();
        // Home on the same file system as the groups, so the Trash is the one in home.
        qputenv("HOME", m_dir.filePath("home").toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath("home/share").toUtf8());
        program_folder = m_dir.filePath("program/");
        // ctest names the shipped program folder; an empty name would copy the working folder.
        const QString shipped = qEnvironmentVariable("BREVIK_SHIPPED");
        if (shipped.isEmpty())
            qFatal("BREVIK_SHIPPED is not set: run the shell tests through ctest");
        platform::copy_folder(shipped, program_folder);
    }

    bool build(QList<int>* steps = nullptr) {
        const auto values = shell::program_values({"brevik", "--program-folder", program_folder});
        if (!values)
            return false;
        windows = std::make_unique<ProgramWindows>(*values);
        return windows->build([steps](int s) {
            if (steps)
                *steps << s;
        });
    }

    // Makes the group "name" as a copy of the given group folder.
    void add_group(const QString& name, const QString& from = "Blank") {
        platform::copy_folder(program_folder + from, program_folder + name);
    }

    void switch_to(const QString& group) { groups().switch_to(group); }

    MainWindow& main() { return windows->main(); }
    shell::GroupSwitcher& groups() { return windows->groups(); }
    store::ProgramValues& values() { return windows->values(); }
    store::GroupSession& session() { return windows->session(); }
    // A window by its name, as the given class.
    template <typename T = QWidget> T* window(const QString& name) {
        return qobject_cast<T*>(windows->window(name));
    }
    // A control of a window, by both names.
    template <typename T> T* control(const QString& window_name, const QString& name) {
        QWidget* w = windows->window(window_name);
        return w ? w->findChild<T*>(name) : nullptr;
    }

    QString program_folder;
    std::unique_ptr<ProgramWindows> windows;
};

inline QStringList captions_of(const QString& kind) {
    QStringList list;
    for (const auto& d : platform::Dialogs::shown_of(kind))
        list << d.caption;
    return list;
}

} // namespace test_support
