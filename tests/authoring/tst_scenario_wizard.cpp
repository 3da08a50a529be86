// The scenario question wizard on a group database of its own, opened from the question
// list and linked to the custom key editor and the scenario test window as the program
// links them; every box and file dialog answered through the dialog layer, every entry
// typed or chosen as a user does.

#include "support/Controls.h"
#include "support/GridCells.h"
#include "support/GroupDatabase.h"
#include "support/KeyScript.h"

#include "authoring/CustomKeyEditor.h"
#include "authoring/CustomKeyWindows.h"
#include "authoring/QuestionListWindow.h"
#include "authoring/ScenarioWindowLinks.h"
#include "authoring/ScenarioWizard.h"
#include "keys/KeyCaptureDialog.h"
#include "platform/Dialogs.h"
#include "run/PictureBox.h"
#include "run/ScenarioTestWindow.h"
#include "store/GroupFolders.h"
#include "store/GroupSession.h"
#include "store/ProgramValues.h"
#include "store/Query.h"
#include "store/QuestionStatements.h"
#include "store/Schema.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

using platform::Dialogs;
using platform::MsgIcon;
using test_support::cell_text;
using test_support::row_count;

namespace {

// Looks up a named child of the window with the given type and stops the whole run with qFatal
// when there is none, so a renamed or retyped control fails at once and by name instead of through
// a null pointer later.
template <typename T> T* control(QWidget* window, const char* name) {
    T* found = window->findChild<T*>(name);
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Writes a 24×16 picture filled with one colour; the copy tests tell pictures apart by their
// bytes, so a red and a blue picture under the same name count as different pictures.
void write_picture(const QString& path, Qt::GlobalColor colour, const char* format = "PNG") {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(colour);
    if (!image.save(path, format))
        qFatal("picture not written");
}

// An unreadable or missing file gives an empty array, so a file that was never written compares
// equal to the empty "before" state in picture_copy_rules.
QByteArray bytes_of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One group folder with its database and images folder, and the authoring windows on it.
class Group {
public:
    // Scripted dialogs are switched on and cleared before any window is built, so nothing shown
    // while the group is set up waits for a real user. program_folder ends in a slash, so
    // "General/" appended to it is the group folder that holds both the database and its images
    // folder.
    Group() {
        Dialogs::set_scripted(true);
        Dialogs::clear();
        values.program_folder = dir.path() + "/";
        values.current_group = "General/";
        values.group_images_folder = values.program_folder + "General/images/";
        QDir().mkpath(values.group_images_folder);
        QDir().mkpath(outside());
        const QString file = values.program_folder + "General/hotdrill.kbt";
        test_support::make_group_database(file);
        if (!session.ADOConnection1.open(file))
            qFatal("group database not opened");
        // Turns off waiting for disk syncs, which a database thrown away with the temporary folder
        // does not need.
        QSqlQuery(session.ADOConnection1.database()).exec("PRAGMA synchronous=OFF");
        // The editor is linked twice, once to the key capture and once to the wizard, so a key
        // made from the wizard's key page goes through the same editor and capture dialog as one
        // made from the list.
        authoring::link_custom_key_windows(list, editor, capture);
        authoring::link_scenario_windows(list, wizard, editor, runner);
        // Scenario mode makes grdCustom list questions, which listed_names and select read.
        list.set_list_mode(authoring::ListMode::Scenarios);
        list.show();
    }
    // Only the two top-level windows are closed here; the members are then destroyed in reverse
    // order of declaration, the temporary folder last.
    ~Group() {
        runner.close();
        list.close();
    }

    // Source pictures are written here, outside the group, so the wizard has to copy them into the
    // images folder.
    QString outside() const { return dir.path() + "/elsewhere/"; }

    qint64 add_key(const QString& name, const QString& keys) {
        // QVERIFY returns from the function it sits in, which must return void; inside the lambda
        // a failure is recorded and only the lambda ends, after which last_key still runs.
        [&] {
            QVERIFY(session.ADOCommand1.execute(
                store::insert_key_statement({{}, name, keys, "None", "None"})));
        }();
        return last_key("tblKeys");
    }
    // Stores a question with category "Gaps", type "Open", choices two to five "Sell", "Wait",
    // "Hold", "Fade", situation "Situation" and reason "Because". imagepath is "ROOT\" only when a
    // file is given, so add_scenario("Old chart", "M", "gone.jpg", "Buy") stores "ROOT\" and
    // "gone.jpg", the values missing_stored_picture_is_kept reads back.
    qint64 add_scenario(const QString& name, const QString& optiontype, const QString& imagefile,
                        const QString& choice1) {
        [&] {
            QVERIFY(session.ADOCommand1.execute(
                "INSERT INTO tblScenarios (displayname,category,type,optiontype,imagepath,"
                "imagefile,choice1,choice2,choice3,choice4,choice5,scenario,reason) VALUES ('" +
                name + "','Gaps','Open','" + optiontype + "','" +
                (imagefile.isEmpty() ? "" : "ROOT\\") + "','" + imagefile + "','" + choice1 +
                "','Sell','Wait','Hold','Fade','Situation','Because')"));
        }();
        return last_key("tblScenarios");
    }
    // The highest key in the table, or 0 when the query fails; key_answer_question compares it
    // against a key taken earlier to count the rows added since.
    qint64 last_key(const QString& table) {
        store::Query q(session.ADOConnection1);
        return q.open("SELECT max(key) AS k FROM " + table) ? q.integer("k") : 0;
    }
    // Every stored question: name, optiontype, imagepath, imagefile, choices, scenario, reason.
    QList<QStringList> stored() {
        store::Query q(session.ADOConnection1);
        QList<QStringList> rows;
        // An empty list when the query fails, so size checks then see no questions.
        if (!q.open("SELECT * FROM tblScenarios ORDER BY key"))
            return rows;
        for (q.first(); !q.eof(); q.next()) {
            // Row layout: 0 key, 1 name, 2 category, 3 type, 4 optiontype, 5 imagepath, 6
            // imagefile, 7 to 11 choices one to five, 12 situation, 13 reason; index 10 is
            // therefore choice four.
            QStringList row{q.text("key"),      q.text("displayname"), q.text("category"),
                            q.text("type"),     q.text("optiontype"),  q.text("imagepath"),
                            q.text("imagefile")};
            for (int i = 1; i <= 5; ++i)
                row << q.text(QString("choice%1").arg(i));
            row << q.text("scenario") << q.text("reason");
            rows << row;
        }
        return rows;
    }
    QStringList listed_names() {
        // Column 1 of each grid row, in the order the grid shows them.
        auto* grid = control<QTableView>(&list, "grdCustom");
        QStringList names;
        for (int r = 0; r < row_count(grid); ++r)
            names << cell_text(grid, r, 1);
        return names;
    }
    void select(const QString& name) {
        auto* grid = control<QTableView>(&list, "grdCustom");
        // The name must already be listed, which is why the tests call refill() after adding a
        // question and before selecting it.
        grid->selectRow(int(listed_names().indexOf(name)));
    }
    // Only files, so the "charts" subfolder made by picture_copy_rules is left out; a QDir built
    // from a path sorts by name ignoring case, which gives "chart 2.png" before "chart.png" since
    // a space sorts before a dot.
    QStringList images() { return QDir(values.group_images_folder).entryList(QDir::Files); }

    // Declared first so it is destroyed last, after every window that works in its folder.
    QTemporaryDir dir;
    // Declared before the windows, which are constructed with it and with values as arguments.
    store::GroupSession session;
    store::ProgramValues values;
    KeyCaptureDialog capture;
    CustomKeyEditor editor{session, values};
    QuestionListWindow list{session, values};
    ScenarioWizard wizard{session, values};
    ScenarioTestWindow runner{values};
};

// The wizard's controls, for the handlers that drive it while it is shown modally.
struct Wizard {
    // The wizard dialog while it is shown modally.
    QDialog* w;
    // The current page is the visible group box sitting directly on the dialog, so boxes nested
    // inside a page never count; an empty name means no page is shown, as after the wizard has
    // closed or hidden itself.
    QString page() const {
        for (auto* g : w->findChildren<QGroupBox*>())
            if (g->parentWidget() == w && g->isVisible())
                return g->objectName();
        return {};
    }
    QPushButton* button(const char* name) { return control<QPushButton>(w, name); }
    QLineEdit* edit(const char* name) { return control<QLineEdit>(w, name); }
    QComboBox* list(const char* name) { return control<QComboBox>(w, name); }
    QPlainTextEdit* scenario() { return control<QPlainTextEdit>(w, "txtScenario"); }
    QLineEdit* choice(int n) { return edit(qPrintable(QString("txtChoice%1").arg(n))); }
    // btnSave is the step button on every page; on the name page its text is "Preview" and a press
    // previews instead of stepping.
    void next() { button("btnSave")->click(); }
    // Everything in the field is selected first, so the typed text replaces what was there; with
    // nothing to type, Delete clears the selection. Characters below 0x80 are sent as key clicks,
    // and any other character as an unknown key carrying that text.
    void type(QWidget* field, const QString& text) {
        if (auto* e = qobject_cast<QLineEdit*>(field))
            e->selectAll();
        else
            static_cast<QPlainTextEdit*>(field)->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(field, char(c.unicode()));
            else // a letter no key of the test keyboard has, typed as an input method would
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }
    void pick(const char* name, const QString& entry) {
        QComboBox* l = list(name);
        // findText matches the whole entry exactly, so "Gaps" does not pick "Gaps up"; a missing
        // entry fails with the entry as the message.
        const int index = l->findText(entry);
        QVERIFY2(index >= 0, qPrintable(entry));
        test_support::pick(l, index);
    }
    // radSpecific leads to the key page, radMultiple to the multiple-choice page.
    void click_kind(bool key_answer) {
        auto* button = control<QRadioButton>(w, key_answer ? "radSpecific" : "radMultiple");
        // On the round mark: the button reaches across the page, its text does not.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    // Fills page `page` with valid entries and leaves it.
    void pass(int page, bool key_answer) {
        // Pages by number: 0 intro, 1 picture, 2 situation, 3 answer kind, 4 choices or key, 5
        // reason, 6 category, 7 name. Pages 0, 1 and 5 are left empty; on page 4 three typed
        // choices fill the "Best" and both "Wrong" choices, the least the page accepts.
        switch (page) {
        case 2:
            type(scenario(), "Bid drops");
            next();
            break;
        case 3:
            click_kind(key_answer); // moves on by itself
            break;
        case 4:
            if (key_answer) {
                pick("cmbChoices", "Buy"); // moves on by itself
            } else {
                for (int n = 1; n <= 3; ++n)
                    type(choice(n), QString("Choice %1").arg(n));
                next();
            }
            break;
        case 6:
            pick("cmbCategory", "None");
            pick("cmbType", "None");
            next();
            break;
        default:
            next();
        }
    }
    // Passes pages 0 to page - 1, so the page numbered page is the one shown afterwards; reach(3,
    // ...) stops on the answer-kind page.
    void reach(int page, bool key_answer) {
        for (int p = 0; p < page; ++p)
            pass(p, key_answer);
    }
};

// Opens the wizard with the list's button and drives it with `drive`.
void from_list(Group& g, const char* button, std::function<void(Wizard&)> drive) {
    // The handler is queued before the click because the click opens the wizard modally; drive is
    // copied into it and runs while the wizard is shown, and a failed check inside it ends only
    // the handler.
    Dialogs::answer_modal([drive](QDialog* d) {
        Wizard w{d};
        drive(w);
    });
    // The checks after from_list read the database and windows as the drive left them, so each
    // drive has to take the wizard to its end, whether saved, cancelled or previewed.
    control<QPushButton>(&g.list, button)->click();
}

platform::ShownDialog last_message() {
    const auto messages = Dialogs::shown_of("message");
    // A default record when no message was shown, so caption and text comparisons fail instead of
    // indexing an empty list.
    return messages.isEmpty() ? platform::ShownDialog{} : messages.last();
}

} // namespace

// Each slot ending in _data supplies the rows for the slot of the same name without it, which
// QtTest runs once per row.
class TestScenarioWizard : public QObject {
    Q_OBJECT
private slots:
    void multiple_choice_question_with_picture();
    void key_answer_question();
    void every_page_refuses_what_is_missing_data();
    void every_page_refuses_what_is_missing();
    void picture_copy_rules_data();
    void picture_copy_rules();
    void picture_that_cannot_be_loaded_is_refused();
    void preview_and_return_keep_every_entry();
    void modify_and_rename_data();
    void modify_and_rename();
    void missing_stored_picture_is_kept();
    void situation_stops_at_its_limit();
    void focus_and_enter_data();
    void focus_and_enter();
    void taken_picture_name_is_said_before_asking_again();
    void help_lists_the_pages_in_their_order();
};

void TestScenarioWizard::multiple_choice_question_with_picture() {
    Group g;
    // The picture's name mixes an apostrophe, a non-ASCII letter and double quotes, and the
    // situation mixes quotes, markup, a backslash, a dash and a CJK character; the stored row must
    // hold them unchanged.
    const QString picture = g.outside() + "Bob's chärt \"1\".png";
    write_picture(picture, Qt::red);
    const QString situation = "It gaps \"up\" <b>5%</b> \\ then fades — 株";
    from_list(g, "btnNew", [&](Wizard& w) {
        QCOMPARE(w.page(), QString("grpIntro"));
        QVERIFY(!w.button("btnFinish")->isVisible());
        w.next();
        QCOMPARE(w.page(), QString("grpPicture"));
        Dialogs::answer_file(picture);
        w.button("btnPicture")->click();
        QCOMPARE(control<PictureBox>(w.w, "imgPicture")->image().size(), QSize(24, 16));
        w.next();
        // Leaving the picture page with a picture from outside the group shows a message captioned
        // "Copying Picture" and copies it in.
        QCOMPARE(last_message().caption, QString("Copying Picture"));
        QCOMPARE(w.page(), QString("grpScenario"));
        w.type(w.scenario(), situation);
        w.next();
        w.click_kind(false);
        QCOMPARE(w.page(), QString("grpMultiple"));
        w.type(w.choice(1), "Buy O'Neil's <i>");
        w.type(w.choice(2), "Sell \\ now");
        // Choice three is left empty and choice four filled; stepping on moves "Wait" up into the
        // gap, and the stored row keeps choices four and five empty.
        w.type(w.choice(4), "Wait");
        w.next();
        QCOMPARE(w.choice(3)->text(), QString("Wait"));
        QCOMPARE(w.page(), QString("grpReason"));
        w.type(w.edit("txtReason"), "Gap & go");
        w.next();
        // Each New button asks for a name through an input box; the two answers become the
        // category and subcategory stored in columns 2 and 3.
        Dialogs::answer_input(QString("Gaps"));
        w.button("btnCategory")->click();
        Dialogs::answer_input(QString("Öffnung"));
        w.button("btnSubcategory")->click();
        w.next();
        QCOMPARE(w.page(), QString("grpName"));
        QVERIFY(w.button("btnFinish")->isVisible());
        QCOMPARE(w.button("btnSave")->text(), QString("Preview"));
        // Leading and trailing spaces are typed on purpose: the stored name is trimmed to "Bob's
        // chart".
        w.type(w.edit("txtName"), "  Bob's chart  ");
        w.button("btnFinish")->click();
        QVERIFY(!w.w->isVisible());
    });
    const QList<QStringList> rows = g.stored();
    QCOMPARE(rows.size(), 1);
    // mid(1) drops the key; "M" marks a multiple-choice question and "ROOT\" a picture kept in the
    // group's images folder.
    QCOMPARE(rows[0].mid(1), (QStringList{"Bob's chart", "Gaps", "Öffnung", "M", "ROOT\\",
                                          "Bob's chärt \"1\".png", "Buy O'Neil's <i>",
                                          "Sell \\ now", "Wait", "", "", situation, "Gap & go"}));
    QCOMPARE(g.images(), QStringList{"Bob's chärt \"1\".png"});
    // Resolves the stored imagepath and imagefile against the images folder, proving the stored
    // pair leads back to the copied file and that it still loads.
    const store::PictureFile file =
        store::picture_file(g.values.group_images_folder, rows[0][5], rows[0][6]);
    QVERIFY(file.status == store::PictureStatus::Found);
    QVERIFY(!QImage(file.path).isNull());
    QCOMPARE(g.listed_names(), QStringList{"Bob's chart"});
}

void TestScenarioWizard::key_answer_question() {
    Group g;
    const qint64 buy = g.add_key("Buy", "Ctrl+B");
    // A key with no keys set; cmbChoices offers one entry, so only "Buy" is listed.
    g.add_key("Unset", "None");
    from_list(g, "btnNew", [&](Wizard& w) {
        w.reach(3, true);
        w.click_kind(true);
        QCOMPARE(w.page(), QString("grpBest"));
        QCOMPARE(w.list("cmbChoices")->count(), 1);
        // A key made on the spot is offered at once, with nothing chosen yet.
        Dialogs::answer_modal([](QDialog* editor) {
            QTest::keyClicks(control<QLineEdit>(editor, "txtDisplay"), "Sell");
            Dialogs::answer_modal(
                [](QDialog* capture) { test_support::play(capture, "+Ctrl +S -S -Ctrl"); });
            control<QPushButton>(editor, "btnKeys")->click();
            test_support::pick(control<QComboBox>(editor, "cmbCategory"), 0);
            test_support::pick(control<QComboBox>(editor, "cmbType"), 0);
            control<QPushButton>(editor, "btnSave")->click();
        });
        w.button("btnKeys")->click();
        QCOMPARE(w.page(), QString("grpBest"));
        QCOMPARE(w.list("cmbChoices")->count(), 2);
        QCOMPARE(w.list("cmbChoices")->itemText(1), QString("Sell"));
        QCOMPARE(w.list("cmbChoices")->currentIndex(), -1);
        w.pick("cmbChoices", "Buy");
        QCOMPARE(w.page(), QString("grpReason"));
        // Back twice from the reason page passes the key page and lands on the answer-kind page,
        // where switching kinds and switching back must still leave "Buy" chosen.
        w.button("btnBack")->click();
        w.button("btnBack")->click();
        w.click_kind(false);
        QCOMPARE(w.page(), QString("grpMultiple"));
        w.button("btnBack")->click();
        w.click_kind(true);
        QCOMPARE(w.page(), QString("grpBest"));
        // Stepping on from the key page with "Buy" still chosen shows it was kept across the round
        // trip.
        w.next();
        w.pass(5, true);
        w.pass(6, true);
        w.type(w.edit("txtName"), "Hit the bid");
        w.button("btnFinish")->click();
    });
    // Two keys were added after "Buy", "Unset" and the "Sell" made in the editor, so the editor
    // did save its key.
    QCOMPARE(g.last_key("tblKeys"), buy + 2);
    const QList<QStringList> rows = g.stored();
    QCOMPARE(rows.size(), 1);
    // A key answer is stored as "K" with the key's number in choice one and the other choices
    // empty; the reason is empty because pass(5) only steps on, and no picture was chosen.
    QCOMPARE(rows[0].mid(1), (QStringList{"Hit the bid", "None", "None", "K", "", "",
                                          QString::number(buy), "", "", "", "", "Bid drops", ""}));
}

void TestScenarioWizard::every_page_refuses_what_is_missing_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("key_answer");
    QTest::addColumn<QString>("entry"); // typed into the page's first field, or a choice
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // entry is what the check types before pressing; an empty focus, as in the answer-kind row,
    // means focus is not checked.
    QTest::newRow("no situation") << 2 << false << ""
                                  << "Error"
                                  << "Please enter a scenario description."
                                  << "txtScenario";
    QTest::newRow("situation of spaces") << 2 << false << "   "
                                         << "Error"
                                         << "Please enter a scenario description."
                                         << "txtScenario";
    QTest::newRow("no answer kind") << 3 << false << ""
                                    << "Error"
                                    << "Please choose an answer type."
                                    << "";
    QTest::newRow("no custom key") << 4 << true << ""
                                   << "Error"
                                   << "Please choose a custom key"
                                   << "cmbChoices";
    // Choice one is the "Best" choice and choices two and three the "Wrong" ones, so spaces in
    // choice two are named as the first "Wrong" choice and focus goes there.
    QTest::newRow("wrong choice of spaces only")
        << 4 << false << "   "
        << "Error"
        << "Please correct the following to continue:\n\nPlease specify the first \"Wrong\" "
           "choice\n"
        << "txtChoice2";
    // With all three empty every missing choice is listed in page order and focus goes to the
    // first of them.
    QTest::newRow("no choices") << 4 << false << ""
                                << "Error"
                                << "Please correct the following to continue:\n\nPlease specify "
                                   "the \"Best\" choice\nPlease specify the first \"Wrong\" "
                                   "choice\nPlease specify the second \"Wrong\" choice\n"
                                << "txtChoice1";
    QTest::newRow("no category") << 6 << false << ""
                                 << "Error"
                                 << "Please choose a Category"
                                 << "cmbCategory";
    // "category" is a marker, not typed text: the check picks the category "Gaps" and leaves the
    // subcategory unchosen.
    QTest::newRow("no subcategory") << 6 << false << "category"
                                    << "Error"
                                    << "Please choose a Subcategory"
                                    << "cmbType";
    // Three characters with two trailing spaces are still refused, so the length counts without
    // trailing spaces.
    QTest::newRow("name too short") << 7 << false << "a  "
                                    << "Error?"
                                    << "The question name must be at least 2 characters"
                                    << "txtName";
    // "TAKEN" clashes with the stored "Taken", and the Cyrillic capitals below clash with their
    // stored mixed-case form, so names are compared ignoring case in any script.
    QTest::newRow("name taken, case aside")
        << 7 << false << "TAKEN"
        << "Error"
        << "Sorry, there is a question with that name already defined.\nPlease enter a "
           "different name."
        << "txtName";
    QTest::newRow("name taken, case aside in another script")
        << 7 << false << "КУПИТЬ НА ПРОБОЕ"
        << "Error"
        << "Sorry, there is a question with that name already defined.\nPlease enter a "
           "different name."
        << "txtName";
}

void TestScenarioWizard::every_page_refuses_what_is_missing() {
    QFETCH(int, page);
    QFETCH(bool, key_answer);
    QFETCH(QString, entry);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Group g;
    // The key gives the key page something to offer, and the two stored questions give the
    // name-taken rows their clashes.
    g.add_key("Buy", "Ctrl+B");
    g.add_scenario("Taken", "M", "", "Buy");
    g.add_scenario("Купить на пробое", "M", "", "Buy");
    const qsizetype stored = g.stored().size();
    from_list(g, "btnNew", [&](Wizard& w) {
        w.reach(page, key_answer);
        const QString shown = w.page();
        // On page 3 and for an empty page 4 nothing is done, leaving the answer kind, the key or
        // all three choices unset.
        if (entry == "category") {
            w.pick("cmbCategory", "Gaps");
        } else if (page == 2) {
            w.type(w.scenario(), entry);
        } else if (page == 7) {
            w.type(w.edit("txtName"), entry);
        } else if (page == 4 && !entry.isEmpty()) {
            w.type(w.choice(1), "Buy");
            w.type(w.choice(2), entry);
            w.type(w.choice(3), "Hold");
        }
        const qsizetype before = Dialogs::shown_of("message").size();
        // On the name page btnSave previews, so Finish is what checks the name.
        QPushButton* pressed = page == 7 ? w.button("btnFinish") : w.button("btnSave");
        // click() alone does not move focus; with focus on the pressed button, the focus check
        // proves the wizard moved it to the field at fault.
        pressed->setFocus(); // as a click leaves it
        pressed->click();
        QCOMPARE(Dialogs::shown_of("message").size(), before + 1);
        QCOMPARE(last_message().caption, caption);
        QCOMPARE(last_message().text, message);
        QCOMPARE(w.page(), shown);
        if (!focus.isEmpty())
            QCOMPARE(w.w->focusWidget()->objectName(), focus);
        QVERIFY(w.w->isVisible());
    });
    // A refused page must store nothing, so the count matches the two questions added above.
    QCOMPARE(g.stored().size(), stored);
}

void TestScenarioWizard::picture_copy_rules_data() {
    // "same" writes a red picture equal to the source, "other" a blue one, and empty writes
    // nothing.
    QTest::addColumn<QString>("existing"); // in the images folder under the picture's name
    QTest::addColumn<QString>("save_as");  // answer of the save dialog, relative to the group
    QTest::addColumn<QString>("used");     // the question's picture afterwards, or empty
    QTest::addColumn<bool>("asked");
    QTest::newRow("new file") << ""
                              << ""
                              << "images/chart.png" << false;
    QTest::newRow("same file") << "same"
                               << ""
                               << "images/chart.png" << false;
    QTest::newRow("same name, other picture, new name") << "other"
                                                        << "images/charts/chart 2.png"
                                                        << "images/charts/chart 2.png" << true;
    QTest::newRow("same name, other picture, cancelled") << "other"
                                                         << ""
                                                         << "" << true;
    // "chart.png" here lands directly in the group folder, outside images, and is refused like a
    // cancelled dialog.
    QTest::newRow("same name, other picture, name outside") << "other"
                                                            << "chart.png"
                                                            << "" << true;
}

void TestScenarioWizard::picture_copy_rules() {
    QFETCH(QString, existing);
    QFETCH(QString, save_as);
    QFETCH(QString, used);
    QFETCH(bool, asked);
    Group g;
    QDir().mkpath(g.values.group_images_folder + "charts");
    const QString picture = g.outside() + "chart.png";
    write_picture(picture, Qt::red);
    // The name the save dialog proposes when the source's name is taken in the images folder.
    const QString target = g.values.group_images_folder + "chart.png";
    if (!existing.isEmpty())
        write_picture(target, existing == "same" ? Qt::red : Qt::blue);
    const QByteArray before = bytes_of(target);
    from_list(g, "btnNew", [&](Wizard& w) {
        w.next();
        Dialogs::answer_file(picture);
        w.button("btnPicture")->click();
        // Queued before next() because the save dialog opens while the page is being left.
        if (!save_as.isEmpty())
            Dialogs::answer_file(g.values.program_folder + "General/" + save_as);
        w.next();
        const auto saves = Dialogs::shown_of("save");
        QCOMPARE(!saves.isEmpty(), asked);
        if (asked)
            QCOMPARE(saves.last().text, target);
        if (used.isEmpty()) {
            QCOMPARE(w.page(), QString("grpPicture"));
            QVERIFY(last_message().text.startsWith("Your picture must be copied to \n\""));
            return;
        }
        QCOMPARE(w.page(), QString("grpScenario"));
        const QString path = g.values.program_folder + "General/" + used;
        // The page title names the full path of the picture the question will use, here the copy
        // and not the source.
        QCOMPARE(control<QGroupBox>(w.w, "grpPicture")->title(), "Picture " + path);
        QCOMPARE(bytes_of(path), bytes_of(picture));
    });
    // Only the new-file row may write the target; in every other row it keeps its earlier bytes,
    // the blue picture when another picture was there.
    QCOMPARE(bytes_of(target), existing.isEmpty() && !used.isEmpty() ? bytes_of(picture) : before);
}

void TestScenarioWizard::picture_that_cannot_be_loaded_is_refused() {
    Group g;
    // A .jpg name over plain text, so the file is picked but cannot be loaded as a picture.
    const QString broken = g.outside() + "notes.jpg";
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    from_list(g, "btnNew", [&](Wizard& w) {
        w.next();
        Dialogs::answer_file(broken);
        w.button("btnPicture")->click();
        QCOMPARE(last_message().caption, QString("Error"));
        QCOMPARE(last_message().text, ScenarioWizard::picture_not_loaded_text(broken));
        // Nothing follows "Picture " in the title, so the refused file is not kept as the
        // question's picture.
        QCOMPARE(control<QGroupBox>(w.w, "grpPicture")->title(), QString("Picture "));
        // With no picture the page still lets the user step on.
        w.next();
        QCOMPARE(w.page(), QString("grpScenario"));
    });
    QVERIFY(g.images().isEmpty());
}

void TestScenarioWizard::preview_and_return_keep_every_entry() {
    Group g;
    bool returned = false;
    from_list(g, "btnNew", [&](Wizard& w) {
        // Choices one to three are typed by pass(4) in the loop below, so choice four is typed
        // first and kept while they are filled.
        w.reach(4, false);
        w.type(w.choice(4), "Fourth");
        for (int p = 4; p < 7; ++p)
            w.pass(p, false);
        w.type(w.edit("txtName"), "Previewed");
        // next() on the name page is Preview: the wizard hides and the test window opens in
        // preview mode.
        w.next();
        QCOMPARE(last_message().caption, QString("Previewing"));
        QVERIFY(last_message().text.contains("The answer order would be scrambled in a test.\n"));
        QVERIFY(!w.w->isVisible());
        QVERIFY(g.runner.isVisible());
        QVERIFY(g.runner.preview_mode());
    });
    // The preview shows the question as a test would, with choice four's text and no fifth choice
    // since it is empty.
    QCOMPARE(g.runner.windowTitle(), QString("Question 1 of ??"));
    QCOMPARE(control<QLabel>(&g.runner, "lblChoice4text")->text(), QString("Fourth"));
    QVERIFY(control<QLabel>(&g.runner, "lblChoice4text")->isVisible());
    QVERIFY(!control<QLabel>(&g.runner, "lblChoice5text")->isVisible());
    QCOMPARE(control<QLabel>(&g.runner, "lblScenario")->text(), QString("Bid drops"));
    // Queued before the test window closes, because closing it shows the wizard again modally, on
    // the name page with every entry kept.
    Dialogs::answer_modal([&](QDialog* d) {
        Wizard w{d};
        returned = true;
        QCOMPARE(w.page(), QString("grpName"));
        QCOMPARE(w.edit("txtName")->text(), QString("Previewed"));
        QCOMPARE(w.choice(4)->text(), QString("Fourth"));
        QCOMPARE(w.scenario()->toPlainText(), QString("Bid drops"));
        w.button("btnFinish")->click();
    });
    g.runner.close();
    // The wizard comes back after close() returns, so the flag is polled while events are
    // processed until the handler has run.
    QTRY_VERIFY(returned);
    QCOMPARE(g.stored().size(), 1);
    // Column 10 is choice four, the entry typed before previewing.
    QCOMPARE(g.stored()[0][10], QString("Fourth"));
    QCOMPARE(g.listed_names(), QStringList{"Previewed"});
}

void TestScenarioWizard::modify_and_rename_data() {
    QTest::addColumn<QString>("name");
    // 0 means no answer is queued and the rename question must not be asked; Yes renames the
    // question in place, No saves a new question beside it.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("names"); // stored afterwards, by key
    QTest::addColumn<bool>("asked");
    QTest::newRow("unchanged") << "Buy the dip" << 0 << QStringList{"Buy the dip"} << false;
    QTest::newRow("renamed") << "Buy the dip 2" << int(platform::Yes)
                             << QStringList{"Buy the dip 2"} << true;
    QTest::newRow("saved as new") << "Buy the dip 2" << int(platform::No)
                                  << QStringList{"Buy the dip", "Buy the dip 2"} << true;
}

void TestScenarioWizard::modify_and_rename() {
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(QStringList, names);
    QFETCH(bool, asked);
    Group g;
    const qint64 key = g.add_scenario("Buy the dip", "M", "", "Buy");
    // Kept whole so the original question can be checked unchanged afterwards.
    const QStringList original = g.stored()[0];
    g.list.refill();
    g.select("Buy the dip");
    if (answer)
        Dialogs::answer_message(answer);
    from_list(g, "btnModify", [&](Wizard& w) {
        // Modify fills every page from the stored row, so seven presses of the step button reach
        // the name page with all entries already valid.
        QCOMPARE(w.scenario()->toPlainText(), QString("Situation"));
        QCOMPARE(w.choice(5)->text(), QString("Fade"));
        QCOMPARE(w.list("cmbCategory")->currentText(), QString("Gaps"));
        for (int p = 0; p < 7; ++p)
            w.next();
        QCOMPARE(w.page(), QString("grpName"));
        w.type(w.edit("txtName"), name);
        w.button("btnFinish")->click();
    });
    QCOMPARE(!Dialogs::shown_of("message").isEmpty() &&
                 last_message().caption == "Rename Question?",
             asked);
    const QList<QStringList> rows = g.stored();
    QStringList stored_names;
    for (const QStringList& r : rows)
        stored_names << r[1];
    QCOMPARE(stored_names, names);
    // The first row keeps its key, and everything from the category on is unchanged in every row.
    QCOMPARE(rows[0][0], QString::number(key));
    QCOMPARE(rows[0].mid(2), original.mid(2));
    // After No, the first row must be the original down to its name, and the edit goes only to the
    // new row.
    if (answer == platform::No)
        QCOMPARE(rows[0], original);
}

void TestScenarioWizard::missing_stored_picture_is_kept() {
    Group g;
    // The stored question names a picture that is not in the images folder.
    g.add_scenario("Old chart", "M", "gone.jpg", "Buy");
    g.list.refill();
    g.select("Old chart");
    from_list(g, "btnModify", [&](Wizard& w) {
        w.next();
        QCOMPARE(w.page(), QString("grpPicture"));
        auto* picture = control<PictureBox>(w.w, "imgPicture");
        QVERIFY(picture->image().isNull());
        // The picture box holds no image and says the file is missing by its full path.
        QCOMPARE(picture->note(),
                 ScenarioWizard::picture_missing_text(g.values.group_images_folder + "gone.jpg"));
        for (int p = 1; p < 7; ++p)
            w.next();
        w.button("btnFinish")->click();
    });
    const QList<QStringList> rows = g.stored();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][5], QString("ROOT\\"));
    // Saving keeps the missing picture's path and name instead of clearing them, and no file is
    // made for it.
    QCOMPARE(rows[0][6], QString("gone.jpg"));
    QVERIFY(g.images().isEmpty());
}

// At 255 characters the situation takes no more: what is typed past it is refused where
// the cursor is, and a paste is cut to what fits, the cursor after it.
void TestScenarioWizard::situation_stops_at_its_limit() {
    Group g;
    from_list(g, "btnNew", [&](Wizard& w) {
        w.reach(2, false);
        QPlainTextEdit* text = w.scenario();
        // 250 characters leave room for five more: of "BCDEFGH" typed at position 10 only "BCDEF"
        // goes in, the cursor ends at 15, and the 'x' after it is refused with the cursor left in
        // place.
        const QString start(250, 'a');
        w.type(text, start);
        QTextCursor at = text->textCursor();
        at.setPosition(10);
        text->setTextCursor(at);
        QTest::keyClicks(text, "BCDEFGH");
        QCOMPARE(text->toPlainText(), start.left(10) + "BCDEF" + start.mid(10));
        QCOMPARE(text->textCursor().position(), 15);
        QTest::keyClick(text, 'x');
        QCOMPARE(text->toPlainText().size(), 255);
        QCOMPARE(text->textCursor().position(), 15);

        // Over a selection of three, a paste of seven leaves its first three.
        at.setPosition(20);
        at.setPosition(23, QTextCursor::KeepAnchor);
        text->setTextCursor(at);
        QGuiApplication::clipboard()->setText("1234567");
        QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
        // The selection 20 to 23 held three characters of the original text, start[15] to
        // start[17], so the paste replaces them with "123" and the text stays at 255.
        QCOMPARE(text->toPlainText(),
                 start.left(10) + "BCDEF" + start.mid(10, 5) + "123" + start.mid(18));
        QCOMPARE(text->textCursor().position(), 23);

        // Room made by deleting takes typing again.
        QTest::keyClick(text, Qt::Key_Backspace);
        QTest::keyClicks(text, "yz");
        QCOMPARE(text->toPlainText().mid(20, 4), QString("12y") + start.at(18));
        QCOMPARE(text->toPlainText().size(), 255);
        w.next();
        QCOMPARE(w.page(), QString("grpAnsweroption"));
    });
}

void TestScenarioWizard::focus_and_enter_data() {
    // Each row reaches its page with pass(), leaving every earlier page valid.
    QTest::addColumn<int>("page");      // reached as a user does
    QTest::addColumn<QString>("focus"); // where Enter is pressed
    QTest::addColumn<QString>("shown"); // the page afterwards, empty when the wizard went
    // Questions stored afterwards: only Enter in the name field saves; Preview and Cancel close
    // the wizard without storing.
    QTest::addColumn<int>("stored");
    QTest::newRow("Enter on Next") << 2 << "btnSave"
                                   << "grpAnsweroption" << 0;
    QTest::newRow("Enter on Back") << 3 << "btnBack"
                                   << "grpScenario" << 0;
    QTest::newRow("Enter in a field steps on") << 5 << "txtReason"
                                               << "grpCategory" << 0;
    QTest::newRow("Enter in a list steps on") << 6 << "cmbType"
                                              << "grpName" << 0;
    QTest::newRow("Enter on Preview") << 7 << "btnSave"
                                      << "" << 0;
    QTest::newRow("Enter in the name saves") << 7 << "txtName"
                                             << "" << 1;
    QTest::newRow("Enter on Cancel") << 7 << "btnCancel"
                                     << "" << 0;
}

// The wizard opens on its step button, each page on its first field, and Enter presses
// the focused button, else the step button (Save on the last page).
void TestScenarioWizard::focus_and_enter() {
    QFETCH(int, page);
    QFETCH(QString, focus);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    Group g;
    // Leaving the wizard with focus on Help and cancelling, then opening it again, checks the
    // second opening starts on the intro with focus on the step button, not where the first left
    // it.
    from_list(g, "btnNew", [](Wizard& w) {
        QCOMPARE(w.w->focusWidget(), w.button("btnSave"));
        w.reach(3, false);
        QCOMPARE(w.w->focusWidget()->objectName(), QString("radSpecific"));
        w.button("btnHelp")->setFocus();
        w.button("btnCancel")->click();
    });
    from_list(g, "btnNew", [&](Wizard& w) {
        QCOMPARE(w.page(), QString("grpIntro"));
        QCOMPARE(w.w->focusWidget(), w.button("btnSave"));
        for (int p = 0; p < page; ++p) {
            w.pass(p, false);
            // Once the intro is left, the picture page starts on its picture button.
            if (p == 0)
                QCOMPARE(w.w->focusWidget(), w.button("btnPicture"));
        }
        // Reaching page 2 passes only pages 0 and 1, so the situation is typed here for Enter on
        // Next to step on.
        if (page == 2)
            w.type(w.scenario(), "Bid drops");
        if (page == 6) {
            QCOMPARE(w.w->focusWidget()->objectName(), QString("cmbCategory"));
            // Tab goes down the page: the list, its New button, the next list.
            QTest::keyClick(w.w->focusWidget(), Qt::Key_Tab);
            QCOMPARE(w.w->focusWidget(), w.button("btnCategory"));
            QTest::keyClick(w.w->focusWidget(), Qt::Key_Tab);
            QCOMPARE(w.w->focusWidget()->objectName(), QString("cmbType"));
            w.pick("cmbCategory", "None");
            w.pick("cmbType", "None");
        }
        if (page == 7) {
            QCOMPARE(w.w->focusWidget()->objectName(), QString("txtName"));
            w.type(w.edit("txtName"), "By keyboard");
        }
        // Focus is set where the row says before Enter is pressed and released, since Enter acts
        // on the focused control.
        control<QWidget>(w.w, qPrintable(focus))->setFocus();
        test_support::play(w.w, "+Enter -Enter");
        QCOMPARE(w.w->isVisible(), !shown.isEmpty());
        if (!shown.isEmpty())
            QCOMPARE(w.page(), shown);
    });
    QCOMPARE(g.stored().size(), stored);
    // The test window opens only for Enter on Preview.
    QCOMPARE(g.runner.isVisible(), focus == "btnSave" && page == 7);
}

// The save dialog asks before replacing a file; a name holding another picture is
// refused with a word of why, and the dialog asked again.
void TestScenarioWizard::taken_picture_name_is_said_before_asking_again() {
    Group g;
    const QString picture = g.outside() + "chart.png";
    write_picture(picture, Qt::red);
    // The images folder already holds a different picture under the source's name and a third
    // picture under another name.
    write_picture(g.values.group_images_folder + "chart.png", Qt::blue);
    write_picture(g.values.group_images_folder + "other.png", Qt::green);
    from_list(g, "btnNew", [&](Wizard& w) {
        w.next();
        Dialogs::answer_file(picture);
        w.button("btnPicture")->click();
        // Two answers for the save dialog, used in order: first a name holding the other picture,
        // then a free name.
        Dialogs::answer_file(g.values.group_images_folder + "other.png");
        Dialogs::answer_file(g.values.group_images_folder + "chart 2.png");
        w.next();
        QCOMPARE(w.page(), QString("grpScenario"));
    });
    QStringList asked;
    // The "Copying Picture" message is left out, so asked holds only the two save dialogs and the
    // refusal between them.
    for (const platform::ShownDialog& d : Dialogs::shown())
        if (d.kind == "save" || (d.kind == "message" && d.caption != "Copying Picture"))
            asked << d.kind + ": " + d.text;
    QCOMPARE(asked, (QStringList{"save: " + g.values.group_images_folder + "chart.png",
                                 "message: A different picture named \"other.png\" is already in "
                                 "the images folder. Choose another name.",
                                 "save: " + g.values.group_images_folder + "other.png"}));
    // The refusal is the second message shown and is captioned after the save dialog.
    QCOMPARE(Dialogs::shown_of("message")[1].caption, QString("Save Picture As"));
    // The copy went to the free name, and the two earlier pictures are still there unchanged.
    QCOMPARE(bytes_of(g.values.group_images_folder + "chart 2.png"), bytes_of(picture));
    QCOMPARE(g.images(), (QStringList{"chart 2.png", "chart.png", "other.png"}));
}

// The help page of the wizard walks through its pages in the order the wizard shows them.
void TestScenarioWizard::help_lists_the_pages_in_their_order() {
    // The help page is read from the folder named by the environment variable, and the test fails
    // when it cannot be opened.
    QFile help(qEnvironmentVariable("BREVIK_SHIPPED") + "/help/5100.htm");
    QVERIFY(help.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(help.readAll());
    Group g;
    QStringList titles;
    from_list(g, "btnNew", [&](Wizard& w) {
        for (int p = 0; p <= 7; ++p) {
            // The picture page's title names the picture once the wizard is filled.
            const QString title = p == 1 ? QString("The Picture")
                                         : control<QGroupBox>(w.w, qPrintable(w.page()))->title();
            // Ampersands are removed because they mark the title's shortcut letter and do not
            // appear in the help text.
            titles << QString(title).remove('&');
            // The name page is the last, so the loop stops there without leaving it.
            if (p < 7)
                w.pass(p, false);
        }
    });
    QCOMPARE(titles.size(), 8);
    // Each search starts where the previous title ended, so a title listed earlier in the help
    // than the page before it is not found.
    qsizetype at = 0;
    for (const QString& title : titles) {
        const qsizetype found = text.indexOf(title, at);
        QVERIFY2(found >= 0, qPrintable(title + " not found after the page before"));
        at = found + title.size();
    }
}

// Builds the application and runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestScenarioWizard)
#include "tst_scenario_wizard.moc"
