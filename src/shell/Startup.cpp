#include "shell/Startup.h"

#include "platform/Dialogs.h"
#include "platform/ProgramIcon.h"
#include "platform/ProgramStyle.h"
#include "shell/FrontWindow.h"
#include "shell/MainWindow.h"
#include "shell/ProgramVersion.h"
#include "shell/ProgramWindows.h"
#include "shell/SingleInstance.h"
#include "store/ProgramFolder.h"
#include "store/ProgramValues.h"

#include <QApplication>
#include <cstdio>

namespace shell {

namespace {

void set_version() {
    const QStringList parts = program_version().split('.');
    app::version_dotted = parts.join('.');
    app::version_digits = parts.join(QString());
}

} // namespace

bool set_program_values(const QStringList& arguments) {
    const QString shipped = store::shipped_program_folder();
    app::program_folder = store::choose_program_folder(arguments, shipped);
    if (app::program_folder.isEmpty())
        return false;
    set_version();
    app::web_base =
        qEnvironmentVariable("BREVIK_WEB_SITE", QStringLiteral("https://brevik.example.com")) +
        QStringLiteral("/brv/?");
    const QString restored =
        store::restored_files_message(store::restore_shipped_files(app::program_folder, shipped));
    if (!restored.isEmpty())
        platform::Dialogs::message(nullptr, QStringLiteral("Brevik"), restored,
                                   platform::MsgIcon::Information, platform::Ok);
    return true;
}

void set_application_identity() {
    QApplication::setApplicationName(QStringLiteral("brevik"));
}

int run_program(QApplication& app) {
    QApplication::setStyle(new platform::ProgramStyle);
    set_application_identity();
    QApplication::setQuitOnLastWindowClosed(false);
    // Desktops match the running window to its launcher entry and icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.example.brevik"));
    if (!set_program_values(app.arguments())) {
        platform::Dialogs::message(
            nullptr, QStringLiteral("Brevik"),
            QStringLiteral("Brevik cannot find or create its program folder."),
            platform::MsgIcon::Error, platform::Ok);
        return 1;
    }
    SingleInstance instance(app::program_folder);
    if (!instance.claim()) {
        if (instance.ask_holder_to_front())
            return 0;
        std::fprintf(stderr,
                     "brevik: another copy holds the program folder %s but does not answer\n",
                     qPrintable(app::program_folder));
        return 1;
    }
    ProgramWindows windows;
    if (!windows.build_main())
        return 1;
    windows.main().show();
    // Decoding the icon's images and handing them to the window system costs more than
    // a few controls; the window takes its icon once it is on the screen.
    QObject::connect(&windows.main(), &MainWindow::skinRequested, &app,
                     [] { QApplication::setWindowIcon(platform::program_icon()); });
    QObject::connect(&instance, &SingleInstance::frontRequested, &windows.main(),
                     [&windows] { bring_to_front(window_to_front(&windows.main())); });
    return app.exec();
}

} // namespace shell
