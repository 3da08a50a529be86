#include "shell/Startup.h"

#include "platform/Dialogs.h"
#include "shell/MainWindow.h"
#include "shell/ProgramWindows.h"
#include "store/ProgramFolder.h"
#include "store/ProgramValues.h"

#include <QApplication>

#ifndef BREVIK_VERSION
#define BREVIK_VERSION "2.0.0.14"
#endif

namespace shell {

namespace {

void set_version() {
    const QStringList parts = QStringLiteral(BREVIK_VERSION).split('.');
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
    if (store::restore_general(app::program_folder, shipped))
        platform::Dialogs::message(
            nullptr, QStringLiteral("Brevik"),
            QStringLiteral("The test group \"General\" was missing.\n"
                           "It has been restored from the program's original copy."),
            platform::MsgIcon::Information, platform::Ok);
    return true;
}

int run_program(QApplication& app) {
    QApplication::setApplicationName(QStringLiteral("brevik"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brevik 2.0"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (!set_program_values(app.arguments())) {
        platform::Dialogs::message(
            nullptr, QStringLiteral("Brevik"),
            QStringLiteral("Brevik cannot find or create its program folder."),
            platform::MsgIcon::Error, platform::Ok);
        return 1;
    }
    ProgramWindows windows;
    if (!windows.build())
        return 1;
    windows.main().show();
    return app.exec();
}

} // namespace shell
