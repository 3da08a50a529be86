#include "shell/Startup.h"

#include "platform/Dialogs.h"
#include "platform/ProgramIcon.h"
#include "platform/ProgramStyle.h"
#include "shell/CommandLine.h"
#include "shell/FrontWindow.h"
#include "shell/MainWindow.h"
#include "shell/ProgramVersion.h"
#include "shell/ProgramWindows.h"
#include "desk/DeskSetting.h"
#include "shell/SingleInstance.h"
#include "store/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

namespace shell {

namespace {

// Puts back what the program folder lacks; only ever done by the copy that holds the folder.
void restore_program_files(const QString& program_folder) {
    const QString restored = store::restored_files_message(
        store::restore_shipped_files(program_folder, store::shipped_program_folder()));
    if (!restored.isEmpty())
        platform::Dialogs::message(nullptr, QStringLiteral("Brevik"), restored,
                                   platform::MsgIcon::Information, platform::Ok);
}

void stop_message(const QString& text) {
    platform::Dialogs::message(nullptr, QStringLiteral("Brevik"), text, platform::MsgIcon::Error,
                               platform::Ok);
}

} // namespace

store::ProgramValues values_for(const QString& program_folder) {
    store::ProgramValues values;
    values.program_folder = program_folder;
    const QStringList parts = program_version().split('.');
    values.version_dotted = parts.join('.');
    values.version_digits = parts.join(QString());
    values.web_base =
        qEnvironmentVariable("BREVIK_WEB_SITE", QStringLiteral("https://brevik.example.com")) +
        QStringLiteral("/brv/?");
    return values;
}

std::optional<store::ProgramValues> program_values(const QStringList& arguments) {
    const store::ProgramFolderChoice choice =
        store::take_program_folder(arguments, store::shipped_program_folder());
    if (choice.folder.isEmpty())
        return std::nullopt;
    restore_program_files(choice.folder);
    return values_for(choice.folder);
}

void set_application_identity() {
    QApplication::setApplicationName(QStringLiteral("brevik"));
}

int run_program(QApplication& app, const QString& import_file,
                const std::optional<QString>& desk) {
    QApplication::setStyle(new platform::ProgramStyle);
    set_application_identity();
    QApplication::setQuitOnLastWindowClosed(false);
    // Desktops match the running window to its launcher entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.example.brevik"));
    store::ProgramFolderChoice choice =
        store::take_program_folder(app.arguments(), store::shipped_program_folder());
    if (choice.folder.isEmpty()) {
        stop_message(QStringLiteral("Brevik cannot find or create its program folder.") + '\n' +
                     choice.problem);
        return 1;
    }
    // A folder named in the environment is made when missing, and filled below.
    QDir().mkpath(choice.folder);
    if (const QString problem = program_folder_problem(choice.folder); !problem.isEmpty()) {
        stop_message(QStringLiteral("Brevik cannot start: ") + problem +
                     QStringLiteral(".\nStart it with a folder it can write: --program-folder "
                                    "DIR, or the environment variable BREVIK_PROGRAM_FOLDER."));
        return 2;
    }
    store::ProgramValues values = values_for(choice.folder);
    SingleInstance instance(values.program_folder);
    if (!instance.claim()) {
        if (import_file.isEmpty() ? instance.ask_holder_to_front()
                                  : instance.hand_over_import(import_file))
            return 0;
        std::fprintf(stderr,
                     "brevik: another copy holds the program folder %s but does not answer\n",
                     qPrintable(values.program_folder));
        return 1;
    }
    // Claimed: a start that waited for this one's first copy now finds it taken.
    choice.making.reset();
    restore_program_files(values.program_folder);
    ProgramWindows windows(std::move(values));
    if (!windows.build_main())
        return 1;
    windows.main().show();
    // Decoding the icon's images and handing them to the window system costs more than
    // a few controls; the window takes its icon once it is on the screen.
    QObject::connect(&windows.main(), &MainWindow::skinRequested, &app,
                     [] { QApplication::setWindowIcon(platform::program_icon()); });
    // The desk is looked up after the first paint; connecting happens on a thread of its own.
    windows.set_desk_override(desk);
    QObject::connect(
        &windows.main(), &MainWindow::skinRequested, &windows.main(),
        [&windows, desk] {
            windows.start_desk(desk::choose_desk(desk, qEnvironmentVariable("BREVIK_DESK"),
                                                  desk::read_desk_setting(
                                                      desk::desk_setting_file())));
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    QObject::connect(&instance, &SingleInstance::frontRequested, &windows.main(),
                     [&windows] { bring_to_front(window_to_front(&windows.main())); });
    QObject::connect(&instance, &SingleInstance::importRequested, &windows.main(),
                     [&windows](const QString& file) { windows.import_group_file(file); });
    // Once the first activation has built the other windows: an import's progress lets
    // events through, and the first activation must not start inside it.
    if (!import_file.isEmpty())
        QObject::connect(
            &windows.main(), &MainWindow::skinRequested, &windows.main(),
            [&windows, import_file] { windows.import_group_file(import_file); },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    return app.exec();
}

} // namespace shell
