#include "shell/Startup.h"

#include "authoring/ChoiceTestEditor.h"
#include "authoring/CustomKeyEditor.h"
#include "authoring/FilterTestEditor.h"
#include "authoring/QuestionListWindow.h"
#include "authoring/ScenarioWizard.h"
#include "keys/KeyCaptureDialog.h"
#include "platform/Dialogs.h"
#include "platform/NoticeDialog.h"
#include "platform/PendingWindow.h"
#include "platform/RandomSource.h"
#include "platform/Shell.h"
#include "results/ResultsWindow.h"
#include "run/KeyTestWindow.h"
#include "run/ScenarioTestWindow.h"
#include "run/TestOptionsDialog.h"
#include "shell/AboutBox.h"
#include "shell/MainWindow.h"
#include "shell/ShellText.h"
#include "store/Command.h"
#include "store/NewGroupDialog.h"
#include "store/ProgramFolder.h"
#include "store/ProgramValues.h"
#include "store/Query.h"

#include <QApplication>
#include <QDateTime>
#include <QProgressBar>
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
    f(about_box);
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
    auto splash = std::make_unique<AboutBox>();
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
    Form1 = new MainWindow;
    if (!Form1->created())
        return false;
    advance();
    frmReport = new ResultsWindow;
    each_later_window([&advance](auto*& window) {
        advance();
        window = new std::remove_pointer_t<std::remove_reference_t<decltype(window)>>;
    });
    advance();
    splash.reset();
    about_box = new AboutBox;
    for (QWidget* w : program_windows())
        if (auto* pending = qobject_cast<PendingWindow*>(w))
            QObject::connect(pending, &PendingWindow::closed, Form1, [] {
                if (!Form1->ended())
                    Form1->show();
            });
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
    if (!build_windows()) {
        destroy_windows();
        return 1;
    }
    Form1->show();
    const int rc = app.exec();
    destroy_windows();
    return rc;
}

} // namespace shell
