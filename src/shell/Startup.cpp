#include "shell/Startup.h"

#include "authoring/UKeys.h"
#include "authoring/UKeysed.h"
#include "authoring/UScened.h"
#include "authoring/UTested.h"
#include "authoring/UTestf.h"
#include "keys/UKeycombo.h"
#include "platform/Dialogs.h"
#include "platform/RandomSource.h"
#include "platform/Shell.h"
#include "results/Unit4.h"
#include "run/UTest.h"
#include "run/UTestopt.h"
#include "run/UTestscen.h"
#include "shell/FrontWindow.h"
#include "shell/ShellText.h"
#include "shell/SingleInstance.h"
#include "shell/UMsgbox.h"
#include "shell/Unit1.h"
#include "shell/Unit3.h"
#include "store/Command.h"
#include "store/ProgramFolder.h"
#include "store/ProgramValues.h"
#include "store/Query.h"
#include "store/UDatasource.h"

#include <QApplication>
#include <QDateTime>
#include <QProgressBar>
#include <cstdio>
#include <memory>
#include <type_traits>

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

// The windows built between the results window and the About box, in start-up order,
// each by its global pointer.
template <typename F> void each_later_window(F&& f) {
    f(frmTest);
    f(frmKeys);
    f(frmKeyedit);
    f(frmTestedit);
    f(frmTestfilter);
    f(frmScenedit);
    f(frmTestscen);
    f(frmDatasource);
    f(frmTestoptions);
    f(frmKeycombo);
    f(frmMsgbox);
}

// Every window of the program, in start-up order.
template <typename F> void each_window(F&& f) {
    f(Form1);
    f(frmReport);
    each_later_window(f);
    f(AboutBox);
}

void report_engine_error(const QString& message) {
    platform::Dialogs::message(QApplication::activeWindow(), QStringLiteral("Brevik"), message,
                               platform::MsgIcon::Error, platform::Ok);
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

QList<QWidget*> program_windows() {
    QList<QWidget*> windows;
    each_window([&windows](QWidget* w) {
        if (w)
            windows << w;
    });
    return windows;
}

bool build_windows(const std::function<void(int)>& progress) {
    store::Query::set_error_report(report_engine_error);
    store::Command::set_failure_report([] {
        if (Form1)
            Form1->update_failed_msg();
    });
    platform::RandomSource::seed(quint32(QDateTime::currentMSecsSinceEpoch()));
    const QList<int> steps = splash_steps();
    int step = 0;
    // The splash goes whatever happens below.
    auto splash = std::make_unique<TAboutBox>();
    splash->ProgressBar1->setMaximum(100);
    splash->show();
    splash->repaint();
    splash->ProgressBar1->show();
    auto advance = [&] {
        splash->advance(steps[step]);
        if (progress)
            progress(steps[step]);
        ++step;
    };
    advance();
    Form1 = new TForm1;
    if (!Form1->created())
        return false;
    advance();
    frmReport = new TfrmReport;
    each_later_window([&advance](auto*& window) {
        advance();
        window = new std::remove_pointer_t<std::remove_reference_t<decltype(window)>>;
    });
    advance();
    splash.reset();
    AboutBox = new TAboutBox;
    return true;
}

void destroy_windows() {
    each_window([](auto*& window) {
        delete window;
        window = nullptr;
    });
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
    SingleInstance instance(app::program_folder);
    if (!instance.claim()) {
        if (instance.ask_holder_to_front())
            return 0;
        std::fprintf(stderr,
                     "brevik: another copy holds the program folder %s but does not "
                     "answer\n",
                     qPrintable(app::program_folder));
        return 1;
    }
    if (!build_windows()) {
        destroy_windows();
        return 1;
    }
    Form1->show();
    QObject::connect(&instance, &SingleInstance::frontRequested, Form1,
                     [] { bring_to_front(window_to_front(Form1)); });
    const int rc = app.exec();
    destroy_windows();
    return rc;
}

} // namespace shell
