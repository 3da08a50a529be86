/*
 * Exercises creating groups through the new-group window, the About box with its notices, and how
 * these modal windows answer keys and resizing, all through a ShellFixture main window. A modal
 * window is driven by a callback queued with Dialogs::answer_modal, which runs while that window
 * is open. The callback records state into captured locals, which the test checks after the menu
 * action returns. When several modal windows open in turn, the callbacks are queued in the order
 * the windows appear. The helpers compute colour contrast for the readability test and fill in the
 * new-group window.
 */
#include "support/Controls.h"
#include "support/KeySender.h"
#include "support/ShellFixture.h"

#include "shell/AboutBox.h"
#include "shell/Skin.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBrowser>

using namespace test_support;
using platform::Dialogs;

namespace {
double luminance(const QColor& c) {
    const auto channel = [](double v) {
        // Linearises one sRGB channel given as 0 to 1. Small values scale linearly; the rest
        // follow a 2.4 power curve.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // Weights the linear channels by their share of perceived brightness: white gives 1.0 and
    // black gives 0.
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The ratio is independent of argument order and runs from 1 for equal colours to 21 for black
    // on white: (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool near(const QColor& a, const QColor& b) {
    // Colours are near when their summed channel differences are at most 48. Grey 100 against grey
    // 116 gives 3 × 16 = 48, which is near; grey 100 against (117, 116, 116) gives 49, which is
    // not.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <=
           48;
}

// Types the name, picks the template and presses Create in the new-group window.
void fill_in_and_create(QDialog* window, const QString& name, const QString& template_name) {
    window->findChild<QLineEdit*>("txtCategory")->setText(name);
    auto* templates = window->findChild<QComboBox*>("cmbNew");
    // findText gives -1 for a name not in the list, and setting index -1 leaves no template
    // selected.
    templates->setCurrentIndex(templates->findText(template_name));
    window->findChild<QPushButton*>("btnCreate")->click();
}

// Opens the new-group window from the menu.
void open_new_group(ShellFixture& f) {
    f.main().findChild<QAction*>("NewCategory1")->trigger();
}

// Opens the new-group window as the menu does, types the name and picks the template.
void create_group(ShellFixture& f, const QString& name, const QString& template_name) {
    // Captures by value, so name and template outlive this function. The callback runs when the
    // window opens inside the menu trigger.
    Dialogs::answer_modal(
        [=](QDialog* window) { fill_in_and_create(window, name, template_name); });
    open_new_group(f);
}
} // namespace

class TestGroups : public QObject {
    Q_OBJECT
private slots:
    void create_from_group_data();
    void create_from_group();
    void refused_names_data();
    void refused_names();
    void create_from_blank_shows_notice();
    void failed_copy_leaves_no_group();
    void typing_filter_drops_punctuation_and_keypad();
    void about_box_and_notices();
    void shipped_folders_are_never_groups();
    void keys_in_new_group_window_data();
    void keys_in_new_group_window();
    void shared_mnemonic_only_moves_focus();
    void about_box_keys_data();
    void about_box_keys();
    void copyright_notice_over_the_about_box_data();
    void copyright_notice_over_the_about_box();
    void help_usable_over_a_modal_window();
    void about_box_texts_readable_data();
    void about_box_texts_readable();
    void new_group_window_never_squeezed();
    void version_option_matches_about_box();
};

void TestGroups::create_from_group_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("folder");
    // Outer spaces are dropped and the first letter is raised, while the rest keeps its case.
    QTest::newRow("trims and capitalises") << "  trading desk  "
                                           << "Trading desk";
    QTest::newRow("keeps the rest") << "futures DESK"
                                    << "Futures DESK";
}

void TestGroups::create_from_group() {
    QFETCH(QString, typed);
    QFETCH(QString, folder);
    ShellFixture f;
    // General's own description must not be copied into the new group.
    QFile describe(f.program_folder + "General/describe.txt");
    QVERIFY(describe.open(QIODevice::WriteOnly));
    describe.write("General's own notes");
    describe.close();
    QVERIFY(f.build());
    Dialogs::clear();
    create_group(f, typed, "General");
    QCOMPARE(Dialogs::shown_of("message").size(), 0);
    QVERIFY(QFile::exists(f.program_folder + folder + "/hotdrill.kbt"));
    QVERIFY(QFile::exists(f.program_folder + folder + "/images/charts/trend.jpg"));
    QVERIFY(!QFile::exists(f.program_folder + folder + "/describe.txt"));
    QVERIFY(QFile::exists(f.program_folder + "General/describe.txt"));
    QCOMPARE(f.values().current_group, folder + "/");
    QCOMPARE(f.control<QComboBox>("Form1", "cmbUse")->currentText(), folder);
    QCOMPARE(f.main().windowTitle(), "Brevik 2.0 - " + folder + " Key Tests");
    // Only the new-group window opened; no description window follows a copy of a group without a
    // copied description.
    QCOMPARE(captions_of("modal"), QStringList{"New Test Group"}); // no description of the copy
}

void TestGroups::refused_names_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("template_name");
    QTest::addColumn<QString>("message");
    // Reserved names are matched without regard to letter case, as "history", "skins" and "Help"
    // show.
    const QString reserved =
        "The name you entered is a reserved word.\nPlease choose another name.";
    // " a " trims to a single character, below the two-character minimum.
    QTest::newRow("short") << " a "
                           << "General"
                           << "The category name must be at least 2 characters long";
    QTest::newRow("blank template") << "blank template"
                                    << "General" << reserved;
    QTest::newRow("General") << "General"
                             << "General" << reserved;
    QTest::newRow("history") << "history"
                             << "General" << reserved;
    QTest::newRow("Blank") << "Blank"
                           << "General" << reserved;
    QTest::newRow("Skins") << "skins"
                           << "General" << reserved;
    QTest::newRow("help folder") << "Help"
                                 << "General" << reserved;
    // "general use" clashes with the existing "General Use", so names in use are also compared
    // without regard to case.
    QTest::newRow("in use other case")
        << "general use"
        << "General"
        << "Sorry, that name is already in use. Please change the name";
    QTest::newRow("no template")
        << "Desk"
        << ""
        << "A new group is created by copying an existing group.\nSelect a group to copy "
           "from the list.\nYou can use a \"Blank Template\"(no questions/tests defined)";
    // A name with a separator or a leading dot could point outside the program folder, so it is
    // refused.
    QTest::newRow("pasted path") << "../escape"
                                 << "General"
                                 << "A group name cannot contain \"/\" or \"\\\" and cannot start "
                                    "with a dot.\nPlease choose another name.";
}

void TestGroups::refused_names() {
    QFETCH(QString, typed);
    QFETCH(QString, template_name);
    QFETCH(QString, message);
    ShellFixture f;
    f.add_group("General Use", "General");
    QVERIFY(f.build());
    // A snapshot of the top-level folders. A refused name must leave them unchanged and keep the
    // window open.
    const QStringList before = QDir(f.program_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    Dialogs::clear();
    bool still_open = false;
    Dialogs::answer_modal([&](QDialog* d) {
        fill_in_and_create(d, typed, template_name);
        still_open = d->isVisible();
    });
    open_new_group(f);
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QString("Error"));
    QCOMPARE(shown[0].text, message);
    QVERIFY(still_open);
    QCOMPARE(QDir(f.program_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot), before);
    QCOMPARE(f.values().current_group, QString("General/"));
}

void TestGroups::failed_copy_leaves_no_group() {
    ShellFixture f;
    f.add_group("Floor", "General");
    // A link to nothing: the copy takes the other files, then fails on this one.
    QVERIFY(QFile::link(f.program_folder + "Floor/gone.txt", f.program_folder + "Floor/lost.txt"));
    QVERIFY(f.build());
    auto* groups = f.control<QComboBox>("Form1", "cmbUse");
    const int group_count = groups->count();
    Dialogs::clear();
    bool still_open = false;
    Dialogs::answer_modal([&](QDialog* d) {
        fill_in_and_create(d, "Desk", "Floor");
        still_open = d->isVisible();
    });
    open_new_group(f);
    const auto shown = Dialogs::shown_of("message");
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].caption, QString("Error"));
    QCOMPARE(shown[0].text, "The test group \"Desk\" could not be created:\n" + f.program_folder +
                                "Floor/lost.txt: No such file or directory\nNothing was changed.");
    QVERIFY(still_open);
    // The message names the failing path and ends in "Nothing was changed". The absence of a
    // "Desk" folder shows that the partial copy was removed.
    QVERIFY(!QFileInfo::exists(f.program_folder + "Desk"));
    QCOMPARE(groups->count(), group_count);
    QCOMPARE(f.values().current_group, QString("General/"));
}

void TestGroups::create_from_blank_shows_notice() {
    ShellFixture f;
    QVERIFY(f.build());
    Dialogs::clear();
    create_group(f, "Desk", "Blank Template");
    // Copying from the Blank Template opens a second modal window, the notice about using it.
    QCOMPARE(captions_of("modal"), (QStringList{"New Test Group", "Using Blank Template"}));
    QCOMPARE(f.control<QLabel>("frmMsgbox", "Label1")->text(),
             QString("Here is important information when using the blank template. We recommend "
                     "reading at least once."));
    QVERIFY(!QFile::exists(f.program_folder + "Desk/describe.txt"));
    // Blank's description is shown as the notice but is not copied into the new group.
    QVERIFY(QFile::exists(f.program_folder + "Blank/describe.txt"));
    QCOMPARE(f.values().current_group, QString("Desk/"));
    // Empty tables: the no-tests message followed the switch.
    QVERIFY(Dialogs::shown_of("message").last().text.startsWith(
        "There are no Desk Key Tests defined."));
}

void TestGroups::typing_filter_drops_punctuation_and_keypad() {
    ShellFixture f;
    QVERIFY(f.build());
    // Shown directly rather than through the menu, so the keys go to the window without a modal
    // loop.
    QWidget* window = f.window("frmDatasource");
    window->show();
    QLineEdit* edit = window->findChild<QLineEdit*>("txtCategory");
    edit->setFocus();
    QTest::keyClicks(edit, "Desk 2");
    QTest::keyClick(edit, Qt::Key_Period, Qt::NoModifier);
    QTest::keyClick(edit, Qt::Key_Exclam, Qt::ShiftModifier); // Shift+1 passes
    QTest::keyClick(edit, Qt::Key_5, Qt::KeypadModifier);
    // The period is dropped. Shift+1 produces '!', which is kept. Keypad 5 is dropped even though
    // it is a digit. The typed "Desk 2" stays.
    QCOMPARE(edit->text(), QString("Desk 2!"));
    window->hide();
}

// `brevik --version` and the About box tell the user one version.
void TestGroups::version_option_matches_about_box() {
    ShellFixture f;
    QVERIFY(f.build());
    const QString shown = f.window("AboutBox")->findChild<QLabel*>("Version")->text();
    QVERIFY(shown.startsWith("Version 2.0."));
    QProcess program;
    // Runs the built program as a separate process, with its path given by a build macro.
    program.start(QStringLiteral(BREVIK_PROGRAM), {"--version"});
    QVERIFY(program.waitForFinished(20000));
    // Standard output must be one line: the program name and the version text after "Version ".
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()),
             "Brevik " + shown.mid(QString("Version ").size()) + "\n");
}

void TestGroups::about_box_and_notices() {
    ShellFixture f;
    QVERIFY(f.build());
    QWidget* about = f.window("AboutBox");
    QCOMPARE(about->findChild<QLabel*>("Version")->text(), QString("Version 2.0.0.14"));
    QVERIFY(!about->findChild<QLabel*>("imgPicture")->pixmap().isNull());
    // The progress bar stays hidden while the About box is shown.
    QVERIFY(!about->findChild<QProgressBar*>("ProgressBar1")->isVisibleTo(about));
    QLabel* copyright = about->findChild<QLabel*>("Copyright");
    Dialogs::clear();
    QTest::mouseRelease(copyright, Qt::LeftButton);
    QCOMPARE(captions_of("modal"), QStringList{"Copyright"});
    QWidget* notice = f.window("frmMsgbox");
    auto* memo = notice->findChild<QTextBrowser*>("Memo1");
    QVERIFY(!notice->findChild<QCheckBox*>("chkDisplay")->isVisibleTo(notice));
    QVERIFY(memo->toPlainText().contains(QString("Copyright ") + QChar(0xA9)));
    // Bold text from the RTF must survive; either weight value is accepted in the HTML.
    QVERIFY(memo->toHtml().contains("font-weight:700") ||
            memo->toHtml().contains("font-weight:600"));

    // Any key pressed and released, or a mouse release, closes it.
    about->show();
    QTest::keyClick(about, Qt::Key_Space);
    QVERIFY(!about->isVisible());
    about->show();
    QTest::mouseRelease(about->findChild<QLabel*>("imgPicture"), Qt::LeftButton);
    QVERIFY(!about->isVisible());

    // Without copyrt.rtf, releasing the mouse over the label opens no window at all.
    QFile::remove(f.program_folder + "copyrt.rtf");
    Dialogs::clear();
    QTest::mouseRelease(copyright, Qt::LeftButton);
    QCOMPARE(captions_of("modal"), QStringList());

    // A plain-text notice shows as typed, markup and all.
    QFile plain(f.program_folder + "General/describe.txt");
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("Line <b>one</b>\n");
    plain.close();
    Dialogs::clear();
    // Switching to General reloads its description into the Memo1 of the notice window, which is
    // shown as plain text.
    f.switch_to("General");
    QCOMPARE(memo->toPlainText(), QString("Line <b>one</b>\n"));

    // Without the skin logo the About box keeps its dark design look.
    QFile::remove(f.program_folder + "Skins/Default/images/logo.jpg");
    // A fresh AboutBox built after the logo is removed shows the other version format and no
    // picture.
    AboutBox plain_box(f.values());
    QCOMPARE(plain_box.findChild<QLabel*>("Version")->text(), QString("Version: 2.00.11"));
    QVERIFY(plain_box.findChild<QLabel*>("imgPicture")->pixmap().isNull());
}

void TestGroups::shipped_folders_are_never_groups() {
    ShellFixture f;
    // The shipped help folder exists, yet it must appear neither as a group nor as a template.
    QVERIFY(QFileInfo(f.program_folder + "help").isDir());
    QVERIFY(f.build());
    const QStringList groups = f.main().group_names();
    QVERIFY(groups.contains("General"));
    QVERIFY(!groups.contains("help", Qt::CaseInsensitive));
    QStringList templates;
    Dialogs::answer_modal([&](QDialog* d) {
        auto* list = d->findChild<QComboBox*>("cmbNew");
        for (int i = 0; i < list->count(); ++i)
            templates << list->itemText(i);
    });
    open_new_group(f);
    QVERIFY(templates.contains("Blank Template"));
    QVERIFY(!templates.contains("help", Qt::CaseInsensitive));
}

void TestGroups::keys_in_new_group_window_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("created");
    QTest::addColumn<bool>("still_open");
    QTest::addColumn<bool>("help_shown");
    // Enter in the name, in the list or on Create makes the group and closes the window. Enter on
    // Cancel closes without creating. Enter on Help shows help and keeps the window open. Escape
    // closes without creating.
    QTest::newRow("Enter in the name")
        << "txtCategory" << int(Qt::Key_Return) << true << false << false;
    QTest::newRow("Enter in the list") << "cmbNew" << int(Qt::Key_Return) << true << false << false;
    QTest::newRow("Enter on Create") << "btnCreate" << int(Qt::Key_Enter) << true << false << false;
    QTest::newRow("Enter on Cancel")
        << "btnCancel" << int(Qt::Key_Return) << false << false << false;
    QTest::newRow("Enter on Help") << "btnHelp" << int(Qt::Key_Return) << false << true << true;
    QTest::newRow("Escape in the name")
        << "txtCategory" << int(Qt::Key_Escape) << false << false << false;
}

void TestGroups::keys_in_new_group_window() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, created);
    QFETCH(bool, still_open);
    QFETCH(bool, help_shown);
    ShellFixture f;
    QVERIFY(f.build());
    bool open_after = false;
    Dialogs::answer_modal([&](QDialog* d) {
        QTest::keyClicks(d->findChild<QLineEdit*>("txtCategory"), "Desk");
        auto* templates = d->findChild<QComboBox*>("cmbNew");
        templates->setCurrentIndex(templates->findText("General"));
        d->findChild<QWidget*>(focus)->setFocus();
        // The key text is "\r" for Enter and Return, and character 27 for Escape.
        const Key k{key, 0, key == Qt::Key_Escape ? QString(QChar(27)) : QString("\r")};
        press(d, k);
        release(d, k);
        open_after = d->isVisible();
    });
    open_new_group(f);
    QCOMPARE(QFileInfo::exists(f.program_folder + "Desk"), created);
    QCOMPARE(open_after, still_open);
    QWidget* help = nullptr;
    // The help window is found among the top-level widgets by its object name, and it is closed so
    // later rows start without it.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "helpViewer" && w->isVisible())
            help = w;
    QCOMPARE(help != nullptr, help_shown);
    if (help)
        help->close();
}

// " &Create Group" and "&Cancel" share Alt+C: pressing it moves the focus between the two
// and presses neither.
void TestGroups::shared_mnemonic_only_moves_focus() {
    ShellFixture f;
    QVERIFY(f.build());
    QStringList focused;
    bool open_after = false;
    Dialogs::answer_modal([&](QDialog* d) {
        QTest::keyClicks(d->findChild<QLineEdit*>("txtCategory"), "Desk");
        auto* templates = d->findChild<QComboBox*>("cmbNew");
        templates->setCurrentIndex(templates->findText("General"));
        // Pressing the chord twice visits both buttons. Sorting the names makes the test
        // independent of which button comes first.
        for (int i = 0; i < 2; ++i) {
            chord(d, {alt, letter('C')});
            focused << (d->focusWidget() ? d->focusWidget()->objectName() : QString());
        }
        open_after = d->isVisible();
    });
    open_new_group(f);
    QVERIFY(open_after);
    QVERIFY(!QFileInfo::exists(f.program_folder + "Desk"));
    focused.sort();
    QCOMPARE(focused, (QStringList{"btnCancel", "btnCreate"}));
}

void TestGroups::about_box_keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("stays");
    // The release of the Enter that chose "About Brevik" in the menu.
    QTest::newRow("lone Enter release") << int(Qt::Key_Return) << false << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << true << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << true << false;
    QTest::newRow("a letter") << int(Qt::Key_A) << true << false;
}

void TestGroups::about_box_keys() {
    QFETCH(int, key);
    QFETCH(bool, pressed);
    QFETCH(bool, stays);
    ShellFixture f;
    QVERIFY(f.build());
    bool open_after = false;
    Dialogs::answer_modal([&](QDialog* about) {
        const Key k{key};
        // Without a press, only the release arrives, like the Enter that chose the menu item; it
        // must not close the box.
        if (pressed)
            press(about, k);
        release(about, k);
        open_after = about->isVisible();
    });
    f.main().findChild<QAction*>("About1")->trigger();
    QCOMPARE(captions_of("modal"), QStringList{"About Brevik 2.0"});
    QCOMPARE(open_after, stays);
}

void TestGroups::copyright_notice_over_the_about_box_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

// The notice closes at the key's press; its release then goes to the About box, which
// stays.
void TestGroups::copyright_notice_over_the_about_box() {
    QFETCH(int, key);
    ShellFixture f;
    QVERIFY(f.build());
    bool notice_on_top = false;
    bool notice_closed = false;
    bool about_open_after = false;
    QDialog* about_box = nullptr;
    Dialogs::answer_modal([&](QDialog* about) {
        about_box = about;
        QTest::mouseRelease(about->findChild<QLabel*>("Copyright"), Qt::LeftButton);
        about_open_after = about->isVisible();
    });
    Dialogs::answer_modal([&](QDialog* notice) {
        // The notice must stay on top and be transient for the About box's window, so it cannot
        // fall behind the box.
        notice_on_top = notice->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
                        notice->windowHandle()->transientParent() == about_box->windowHandle();
        const Key k{key, 0, key == Qt::Key_Escape ? QString(QChar(27)) : QString("\r")};
        press(notice, k);
        notice_closed = !notice->isVisible();
        // The release goes to the About box after the notice has closed on the press; the box must
        // stay open.
        release(about_box, k);
    });
    f.main().findChild<QAction*>("About1")->trigger();
    QCOMPARE(captions_of("modal"), (QStringList{"About Brevik 2.0", "Copyright"}));
    QVERIFY(notice_on_top);
    QVERIFY(notice_closed);
    QVERIFY(about_open_after);
}

// New Test Group's Help: the help window takes keys while the modal window is open.
void TestGroups::help_usable_over_a_modal_window() {
    ShellFixture f;
    QVERIFY(f.build());
    QWidget* help = nullptr;
    bool selected = false;
    Dialogs::answer_modal([&](QDialog* d) {
        // Help opened from inside the modal window. Ctrl+A selecting its text proves that the help
        // window takes keys while the modal window runs.
        d->findChild<QPushButton*>("btnHelp")->click();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "helpViewer" && w->isVisible())
                help = w;
        if (!help)
            return;
        chord(help, {ctrl, letter('A')});
        // The help window is taken to be a QTextBrowser.
        selected = static_cast<QTextBrowser*>(help)->textCursor().hasSelection();
        help->close();
    });
    open_new_group(f);
    QVERIFY(help);
    QVERIFY(selected);
}

void TestGroups::about_box_texts_readable_data() {
    QTest::addColumn<bool>("picture");
    QTest::newRow("with the picture") << true;
    QTest::newRow("without the picture") << false;
}

// Under every text of the dressed About box lies plain background (no part of the picture)
// of a colour the text stands out from.
void TestGroups::about_box_texts_readable() {
    QFETCH(bool, picture);
    ShellFixture f;
    if (!picture) {
        // A removed picture is restored from the shipped copy at start; a link to a file
        // that is gone stays.
        const QString logo = f.program_folder + "Skins/Default/images/logo.jpg";
        QVERIFY(QFile::remove(logo));
        QVERIFY(QFile::link(f.program_folder + "gone.jpg", logo));
    }
    QVERIFY(f.build());
    QWidget* about = f.window("AboutBox");
    // The skin is applied before showing, so the labels take the skin's palette and positions.
    shell::apply_skin(f.values().skin_folder, {about});
    about->show();
    int texts = 0;
    for (QLabel* label : about->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisibleTo(about))
            continue;
        ++texts;
        // Hiding the label while grabbing its rectangle captures only what lies beneath the text.
        // The top-left pixel serves as the background reference.
        label->hide();
        const QImage under = about->grab(label->geometry()).toImage();
        label->show();
        const QColor background = under.pixelColor(0, 0);
        for (int y = 0; y < under.height(); ++y)
            for (int x = 0; x < under.width(); ++x)
                QVERIFY2(near(under.pixelColor(x, y), background),
                         qPrintable(label->objectName() + " lies over the picture"));
        const QColor text = label->palette().color(QPalette::WindowText);
        // The text colour must reach a contrast ratio of at least 4.5 against that background.
        QVERIFY2(contrast(text, background) >= 4.5,
                 qPrintable(label->objectName() + " does not stand out"));
    }
    QCOMPARE(texts, picture ? 3 : 4); // the picture shows the name itself
    about->hide();
}

void TestGroups::new_group_window_never_squeezed() {
    ShellFixture f;
    QVERIFY(f.build());
    QStringList squeezed;
    Dialogs::answer_modal([&](QDialog* d) {
        // 50 by 50 is far below what the layout needs. processEvents lets the layout settle before
        // each visible child is compared with its minimum size hint.
        d->resize(50, 50);
        QApplication::processEvents();
        for (QWidget* w : d->findChildren<QWidget*>())
            if (w->isVisible() && (w->height() < w->minimumSizeHint().height() ||
                                   w->width() < w->minimumSizeHint().width()))
                squeezed << w->objectName();
    });
    open_new_group(f);
    QCOMPARE(squeezed, QStringList());
}

QTEST_MAIN(TestGroups)
#include "tst_groups.moc"
