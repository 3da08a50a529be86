#include "support/ShellFixture.h"

#include "shell/AboutBox.h"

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
// Types the name, picks the template and presses Create in the new-group window.
void fill_in_and_create(QDialog* window, const QString& name, const QString& template_name) {
    window->findChild<QLineEdit*>("txtCategory")->setText(name);
    auto* templates = window->findChild<QComboBox*>("cmbNew");
    templates->setCurrentIndex(templates->findText(template_name));
    window->findChild<QPushButton*>("btnCreate")->click();
}

// Opens the new-group window from the menu.
void open_new_group(ShellFixture& f) {
    f.main().findChild<QAction*>("NewCategory1")->trigger();
}

// Opens the new-group window as the menu does, types the name and picks the template.
void create_group(ShellFixture& f, const QString& name, const QString& template_name) {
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
    void version_option_matches_about_box();
};

void TestGroups::create_from_group_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("folder");
    QTest::newRow("trims and capitalises") << "  trading desk  "
                                           << "Trading desk";
    QTest::newRow("keeps the rest") << "futures DESK"
                                    << "Futures DESK";
}

void TestGroups::create_from_group() {
    QFETCH(QString, typed);
    QFETCH(QString, folder);
    ShellFixture f;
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
    QCOMPARE(app::current_group, folder + "/");
    QCOMPARE(f.control<QComboBox>("Form1", "cmbUse")->currentText(), folder);
    QCOMPARE(f.main().windowTitle(), "Brevik 2.0 - " + folder + " Key Tests");
    QCOMPARE(captions_of("modal"), QStringList{"New Test Group"}); // no description of the copy
}

void TestGroups::refused_names_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("template_name");
    QTest::addColumn<QString>("message");
    const QString reserved =
        "The name you entered is a reserved word.\nPlease choose another name.";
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
    QTest::newRow("in use other case")
        << "general use"
        << "General"
        << "Sorry, that name is already in use. Please change the name";
    QTest::newRow("no template")
        << "Desk"
        << ""
        << "A new group is created by copying an existing group.\nSelect a group to copy "
           "from the list.\nYou can use a \"Blank Template\"(no questions/tests defined)";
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
    QCOMPARE(app::current_group, QString("General/"));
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
    QCOMPARE(shown[0].text,
             QString("Unable to create the test group \"Desk\".\nIts files could not be copied."));
    QVERIFY(still_open);
    QVERIFY(!QFileInfo::exists(f.program_folder + "Desk"));
    QCOMPARE(groups->count(), group_count);
    QCOMPARE(app::current_group, QString("General/"));
}

void TestGroups::create_from_blank_shows_notice() {
    ShellFixture f;
    QVERIFY(f.build());
    Dialogs::clear();
    create_group(f, "Desk", "Blank Template");
    QCOMPARE(captions_of("modal"), (QStringList{"New Test Group", "Using Blank Template"}));
    QCOMPARE(f.control<QLabel>("frmMsgbox", "Label1")->text(),
             QString("Here is important information when using the blank template. We recommend "
                     "reading at least once."));
    QVERIFY(!QFile::exists(f.program_folder + "Desk/describe.txt"));
    QVERIFY(QFile::exists(f.program_folder + "Blank/describe.txt"));
    QCOMPARE(app::current_group, QString("Desk/"));
    // Empty tables: the no-tests message followed the switch.
    QVERIFY(Dialogs::shown_of("message").last().text.startsWith(
        "There are no Desk Key Tests defined."));
}

void TestGroups::typing_filter_drops_punctuation_and_keypad() {
    ShellFixture f;
    QVERIFY(f.build());
    QWidget* window = f.window("frmDatasource");
    window->show();
    QLineEdit* edit = window->findChild<QLineEdit*>("txtCategory");
    edit->setFocus();
    QTest::keyClicks(edit, "Desk 2");
    QTest::keyClick(edit, Qt::Key_Period, Qt::NoModifier);
    QTest::keyClick(edit, Qt::Key_Exclam, Qt::ShiftModifier); // Shift+1 passes
    QTest::keyClick(edit, Qt::Key_5, Qt::KeypadModifier);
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
    program.start(QStringLiteral(BREVIK_PROGRAM), {"--version"});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardOutput()),
             "Brevik " + shown.mid(QString("Version ").size()) + "\n");
}

void TestGroups::about_box_and_notices() {
    ShellFixture f;
    QVERIFY(f.build());
    QWidget* about = f.window("AboutBox");
    QCOMPARE(about->findChild<QLabel*>("Version")->text(), QString("Version 2.0.0.14"));
    QVERIFY(!about->findChild<QLabel*>("imgPicture")->pixmap().isNull());
    QVERIFY(!about->findChild<QProgressBar*>("ProgressBar1")->isVisibleTo(about));
    QLabel* copyright = about->findChild<QLabel*>("Copyright");
    Dialogs::clear();
    QTest::mouseRelease(copyright, Qt::LeftButton);
    QCOMPARE(captions_of("modal"), QStringList{"Copyright"});
    QWidget* notice = f.window("frmMsgbox");
    auto* memo = notice->findChild<QTextBrowser*>("Memo1");
    QVERIFY(!notice->findChild<QCheckBox*>("chkDisplay")->isVisibleTo(notice));
    QVERIFY(memo->toPlainText().contains(QString("Copyright ") + QChar(0xA9)));
    QVERIFY(memo->toHtml().contains("font-weight:700") ||
            memo->toHtml().contains("font-weight:600"));

    // Any key or mouse release closes it.
    about->show();
    QTest::keyRelease(about, Qt::Key_Space);
    QVERIFY(!about->isVisible());
    about->show();
    QTest::mouseRelease(about->findChild<QLabel*>("imgPicture"), Qt::LeftButton);
    QVERIFY(!about->isVisible());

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
    f.switch_to("General");
    QCOMPARE(memo->toPlainText(), QString("Line <b>one</b>\n"));

    // Without the skin logo the About box keeps its dark design look.
    QFile::remove(f.program_folder + "Skins/Default/images/logo.jpg");
    AboutBox plain_box;
    QCOMPARE(plain_box.findChild<QLabel*>("Version")->text(), QString("Version: 2.00.11"));
    QVERIFY(plain_box.findChild<QLabel*>("imgPicture")->pixmap().isNull());
}

QTEST_MAIN(TestGroups)
#include "tst_groups.moc"
