/*
 * Builds the main window and turns what the user does there into signals: runs, editors, group
 * requests, desk actions and help go to whoever connects to them. list_tests() fills the test list
 * from the session's catalogue. The kind comes from the hidden cmbTest, which the Key and Scenario
 * radio buttons set, and the order is the last sort chosen in popSort. Group changes come back
 * from outside through show_groups() and show_open_group(), which refill the list. Desk state
 * arrives through the show_desk_* calls and set_desk_head().
 */
#include "shell/MainWindow.h"

#include "keys/HeldKeyboard.h"
#include "platform/DefaultButton.h"
#include "platform/Dialogs.h"
#include "platform/HelpViewer.h"
#include "platform/HintSwitch.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/SkinPictures.h"
#include "platform/Widgets.h"
#include "shell/ShellText.h"
#include "shell/TestListModel.h"
#include "store/GroupFolders.h"
#include "store/GroupMessages.h"
#include "store/GroupSession.h"
#include "store/ProgramValues.h"
#include "store/TestEncoding.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QWindow>

namespace {
using platform::Dialogs;
using platform::make_button;
using platform::MsgIcon;

// Every menu item gets an object name, and its hint serves as both status tip and tool tip; an
// empty hint leaves both empty.
QAction* add_item(QMenu* menu, const char* name, const QString& caption, const QString& hint = {}) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setStatusTip(hint);
    a->setToolTip(hint);
    return a;
}

const QString general = QStringLiteral("General");
} // namespace

// The catalogue is taken from the session once here and used for every listing. fit_minimum_size()
// measures grdTests, so build_controls() comes before it.
MainWindow::MainWindow(store::GroupSession& session, const store::ProgramValues& values,
                       QWidget* parent)
    : QMainWindow(parent), m_session(session), m_values(values),
      m_catalogue(session.catalogue()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Brevik"));
    build_controls();
    build_menus();
    build_popups();
    fit_minimum_size();
    // 510 by 427 is above the 500 by 250 floor that fit_minimum_size() sets, unless the controls
    // need more.
    resize(510, 427);

    // The logo comes with the skin, on the first activation.
    cmbTest->setCurrentIndex(0);
    keys::give_back_while_away(this);
}

MainWindow::~MainWindow() = default;

void MainWindow::build_controls() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 6);

    grpOptions = new QGroupBox(QStringLiteral("Available &Test Groups"), central);
    grpOptions->setObjectName(QStringLiteral("grpOptions"));
    auto* options = new QHBoxLayout(grpOptions);
    cmbUse = new QComboBox(grpOptions);
    cmbUse->setObjectName(QStringLiteral("cmbUse"));
    cmbUse->setToolTip(QStringLiteral("Change the test group"));
    cmbUse->setMinimumWidth(160);
    chkKey = new QRadioButton(QStringLiteral("&Key Tests"), grpOptions);
    chkKey->setObjectName(QStringLiteral("chkKey"));
    chkKey->setToolTip(QStringLiteral("Display all key tests for this group"));
    chkKey->setChecked(true);
    chkScenario = new QRadioButton(QStringLiteral("&Scenario Tests"), grpOptions);
    chkScenario->setObjectName(QStringLiteral("chkScenario"));
    chkScenario->setToolTip(QStringLiteral("Display all scenario tests for this group"));
    // Never shown: it holds the kind of test listed, index 0 for key tests. Its item text reaches
    // titles and messages through kind_text().
    cmbTest = new QComboBox(grpOptions);
    cmbTest->setObjectName(QStringLiteral("cmbTest"));
    cmbTest->addItems({QStringLiteral("Key Tests"), QStringLiteral("Scenario Tests")});
    cmbTest->hide();
    Image1 = new QLabel(grpOptions);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setToolTip(QStringLiteral("Click here to go to BRV on the web"));
    Image1->setCursor(Qt::PointingHandCursor);
    // Clicks on the logo reach eventFilter(), which opens the web site.
    Image1->installEventFilter(this);
    // The kinds stacked beside the group list, so the row fits the narrowest window.
    auto* kinds = new QVBoxLayout;
    kinds->setSpacing(0);
    kinds->addWidget(chkKey);
    kinds->addWidget(chkScenario);
    // The group list takes the spare width, and the stretch pushes the logo to the right.
    options->addWidget(cmbUse, 1);
    options->addLayout(kinds);
    options->addStretch();
    options->addWidget(Image1);
    layout->addWidget(grpOptions);

    grpAvailable = new QGroupBox(central);
    grpAvailable->setObjectName(QStringLiteral("grpAvailable"));
    auto* list = new QVBoxLayout(grpAvailable);
    list->setContentsMargins(6, 6, 6, 6);
    grdTests = platform::make_row_view(
        grpAvailable, "grdTests",
        QStringLiteral("Choose a test from the list. Double click to run. Right click to sort."));
    // The model is parented to the view.
    m_tests = new TestListModel(grdTests);
    grdTests->setModel(m_tests);
    grdTests->setSelectionMode(QAbstractItemView::SingleSelection);
    // There is no horizontal scroll bar: the name column stretches to fill the width, and the
    // question column keeps 80 pixels.
    grdTests->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdTests->setContextMenuPolicy(Qt::CustomContextMenu);
    grdTests->setColumnWidth(TestListModel::Questions, 80);
    grdTests->horizontalHeader()->setSectionResizeMode(TestListModel::Name, QHeaderView::Stretch);
    list->addWidget(grdTests);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    btnRun = make_button(grpAvailable, "btnRun", QStringLiteral("&Run Test"),
                         QStringLiteral("Run the selected test now"));
    btnNew = make_button(grpAvailable, "btnNew", QStringLiteral("&New"),
                         QStringLiteral("Create a new \"Key\" test"));
    btnModify = make_button(grpAvailable, "btnModify", QStringLiteral("&Modify"),
                            QStringLiteral("Change the selected test"));
    btnDelete = make_button(grpAvailable, "btnDelete", QStringLiteral("&Delete"),
                            QStringLiteral("Delete the selected test"));
    for (QPushButton* b : {btnRun, btnNew, btnModify, btnDelete}) {
        b->setIconSize(QSize(16, 16));
        buttons->addWidget(b);
    }
    list->addLayout(buttons);
    // Exit shares the row of the test buttons, apart from them: the list keeps the height.
    btnExit = make_button(grpAvailable, "btnExit", QStringLiteral("&Exit"),
                          QStringLiteral("Exit Brevik"));
    // Button and logo pictures are requested from platform::SkinPictures by picture kind.
    platform::SkinPictures::ask({{btnRun, platform::SkinPicture::Run},
                                 {btnNew, platform::SkinPicture::New},
                                 {btnModify, platform::SkinPicture::Modify},
                                 {btnDelete, platform::SkinPicture::Delete},
                                 {btnExit, platform::SkinPicture::Exit},
                                 {Image1, platform::SkinPicture::Logo}});
    buttons->addSpacing(12);
    buttons->addWidget(btnExit);
    layout->addWidget(grpAvailable, 1);
    platform::DefaultButton::install(this, btnRun);

    // QComboBox::activated fires only on a user's choice, so refilling the combo in show_groups()
    // sends no groupChosen. The window does not switch itself; it waits for show_open_group().
    connect(cmbUse, &QComboBox::activated, this,
            [this] { emit groupChosen(cmbUse->currentText()); });
    // Both radio buttons go to chkKeyClick(), which reads only chkKey.
    connect(chkKey, &QRadioButton::clicked, this, &MainWindow::chkKeyClick);
    connect(chkScenario, &QRadioButton::clicked, this, &MainWindow::chkKeyClick);
    connect(btnRun, &QPushButton::clicked, this, &MainWindow::btnRunClick);
    connect(btnNew, &QPushButton::clicked, this, &MainWindow::btnNewClick);
    connect(btnModify, &QPushButton::clicked, this, &MainWindow::btnModifyClick);
    connect(btnDelete, &QPushButton::clicked, this, &MainWindow::btnDeleteClick);
    // Exit closes the window, which ends the program in closeEvent().
    connect(btnExit, &QPushButton::clicked, this, &MainWindow::close);
    // A double click or Enter on a row runs it.
    connect(grdTests, &QTableView::activated, this, [this] {
        if (!m_tests->empty())
            btnRunClick();
    });
    // The position arrives in viewport coordinates and is mapped to the screen for the sort menu.
    connect(grdTests, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& p) { popSort->popup(grdTests->viewport()->mapToGlobal(p)); });
}

// The narrowest window is 500 by 250, or as much more as the controls need to show
// without overlapping, with at least three rows of the test list.
void MainWindow::fit_minimum_size() {
    // Row height is the font height plus 8. With a 14 pixel font, rows are 22 pixels, and the list
    // needs the header height plus 66 pixels plus both frames.
    const int row = grdTests->fontMetrics().height() + 8;
    grdTests->verticalHeader()->setDefaultSectionSize(row);
    grdTests->setMinimumHeight(grdTests->horizontalHeader()->sizeHint().height() + 3 * row +
                               2 * grdTests->frameWidth());
    setMinimumSize(0, 0);
    // For example, a layout hint of 480 by 300 gives a 500 by 300 minimum.
    setMinimumSize(QSize(500, 250).expandedTo(minimumSizeHint()));
}

void MainWindow::changeEvent(QEvent* event) {
    // The base class handles the event first. On a font change the minimum is fitted again only
    // once grdTests exists, since fit_minimum_size() measures it.
    QMainWindow::changeEvent(event);
    // The skin's font changes what the controls need.
    if (event->type() == QEvent::FontChange && grdTests)
        fit_minimum_size();
}

void MainWindow::build_menus() {
    QMenu* mnuCategory = menuBar()->addMenu(QStringLiteral("Test &Groups"));
    mnuCategory->setObjectName(QStringLiteral("mnuCategory"));
    mnuCategory->setToolTip(QStringLiteral("Test Group Functions"));
    connect(add_item(mnuCategory, "NewCategory1", QStringLiteral("New Test Group")),
            &QAction::triggered, this, &MainWindow::newGroupRequested);
    connect(add_item(mnuCategory, "ImportTestCategory1", QStringLiteral("Import Test Group")),
            &QAction::triggered, this, &MainWindow::importGroupRequested);
    connect(add_item(mnuCategory, "ExportCategory1", QStringLiteral("Export Current Test Group")),
            &QAction::triggered, this, &MainWindow::exportGroupRequested);
    // Head-only items start disabled and are collected in m_head_items, which set_desk_head()
    // switches together.
    QAction* publish =
        add_item(mnuCategory, "optPublishGroup", QStringLiteral("Publish Test Group to Desk..."),
                 QStringLiteral("Store this group on the desk, for every trader to install"));
    publish->setEnabled(false);
    m_head_items << publish;
    connect(publish, &QAction::triggered, this, &MainWindow::publishGroupRequested);
    DeleteCategory1 =
        add_item(mnuCategory, "DeleteCategory1", QStringLiteral("Delete Current Test Group"));
    // The request names the group shown in cmbUse; the receiver handles the deletion and its
    // questions.
    connect(DeleteCategory1, &QAction::triggered, this,
            [this] { emit groupDeleteRequested(group_name()); });
    QAction* prefs = add_item(mnuCategory, "CurrentCategoryPreferences1",
                              QStringLiteral("Current Group Preferences"));
    prefs->setEnabled(false);
    prefs->setVisible(false);

    QMenu* practices = menuBar()->addMenu(QStringLiteral("Test &Questions"));
    practices->setObjectName(QStringLiteral("Practices1"));
    // questionsRequested carries 0 for custom key questions and 1 for scenario questions.
    connect(add_item(practices, "Key2", QStringLiteral("Custom Key Questions"),
                     QStringLiteral("Configure Custom Keys")),
            &QAction::triggered, this, [this] { emit questionsRequested(0); });
    connect(add_item(practices, "Scenario2", QStringLiteral("Scenario Questions"),
                     QStringLiteral("Configure Scenario Questions")),
            &QAction::triggered, this, [this] { emit questionsRequested(1); });

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("Options1"));
    // Checked at start; ShowHints1Click() sets the mark from HintSwitch's own state rather than
    // from the action's toggle.
    ShowHints1 = add_item(options, "ShowHints1", QStringLiteral("Show Hints"));
    ShowHints1->setCheckable(true);
    ShowHints1->setChecked(true);
    connect(ShowHints1, &QAction::triggered, this, &MainWindow::ShowHints1Click);
    connect(add_item(options, "CheckWebforUpdates1", QStringLiteral("Check Web for Updates")),
            &QAction::triggered, this, &MainWindow::CheckWebforUpdatesClick);
    connect(add_item(options, "optProgress", QStringLiteral("Progress"),
                     QStringLiteral("How your tests have gone over time")),
            &QAction::triggered, this, &MainWindow::progressRequested);
    connect(add_item(options, "optDesk", QStringLiteral("Desk..."),
                     QStringLiteral("The desk server your runs are sent to")),
            &QAction::triggered, this, &MainWindow::deskRequested);
    QAction* desk_view = add_item(options, "optDeskView", QStringLiteral("Desk View..."),
                                  QStringLiteral("Every trader's figures on this group's tests"));
    desk_view->setEnabled(false);
    m_head_items << desk_view;
    connect(desk_view, &QAction::triggered, this, &MainWindow::deskViewRequested);
    options->addSeparator()->setObjectName(QStringLiteral("N2"));
    QAction* skin = add_item(options, "N3", QStringLiteral("Default Skin"));
    skin->setCheckable(true);
    skin->setChecked(true);
    // The only skin: triggering it sets the check again, so the check can never be cleared.
    connect(skin, &QAction::triggered, skin, [skin] { skin->setChecked(true); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    // Each help item opens platform::show_help at its own fixed topic number.
    connect(add_item(help, "OnThisPage1", QStringLiteral("On This Screen"),
                     QStringLiteral("Help on the Main screen")),
            &QAction::triggered, this, [this] { platform::show_help(m_values.program_folder, 1); });
    connect(add_item(help, "Contents1", QStringLiteral("Contents"),
                     QStringLiteral("Go to the table of contents")),
            &QAction::triggered, this, [this] { platform::show_help(m_values.program_folder, 0); });
    connect(add_item(help, "HelpIndex1", QStringLiteral("Index/Search")), &QAction::triggered, this,
            [this] { platform::show_help(m_values.program_folder, 7); });
    connect(
        add_item(help, "About1", QStringLiteral("About Brevik"), QStringLiteral("About Brevik")),
        &QAction::triggered, this, &MainWindow::aboutRequested);
    help->addSeparator()->setObjectName(QStringLiteral("N1"));
    // The same update check is offered under both Options and Help.
    connect(add_item(help, "CheckWebforUpdates", QStringLiteral("Check Web for Updates"),
                     QStringLiteral("Check our website for any available upgrades/fixes.")),
            &QAction::triggered, this, &MainWindow::CheckWebforUpdatesClick);
    connect(add_item(help, "ReleaseNotes1", QStringLiteral("Release Notes")), &QAction::triggered,
            this, &MainWindow::ReleaseNotes1Click);
    connect(add_item(help, "optCalderin", QStringLiteral("Brevik's Web Site"),
                     QStringLiteral("Go to Brevik on the web")),
            &QAction::triggered, this, &MainWindow::optCalderinClick);
    // Hidden until show_desk_state() gives it text; when offered, its link asks for the desk
    // password.
    lblDesk = new QLabel(this);
    lblDesk->setObjectName(QStringLiteral("lblDesk"));
    lblDesk->hide();
    statusBar()->addPermanentWidget(lblDesk);
    connect(lblDesk, &QLabel::linkActivated, this, &MainWindow::deskPasswordRequested);
    // A push button, so the offer looks clickable, is reached with Tab and taken with Space.
    btnDeskOffer = new QPushButton(this);
    btnDeskOffer->setObjectName(QStringLiteral("btnDeskOffer"));
    btnDeskOffer->hide();
    // Inserted at index 0, so the offer sits to the left of the desk state label.
    statusBar()->insertPermanentWidget(0, btnDeskOffer);
    connect(btnDeskOffer, &QPushButton::clicked, this, &MainWindow::deskOfferAccepted);
}

// Empty text hides the offer; the detail becomes its tool tip, and `enabled` decides whether it
// can be taken.
void MainWindow::show_desk_offer(const QString& text, const QString& detail, bool enabled) {
    btnDeskOffer->setText(text);
    btnDeskOffer->setToolTip(detail);
    btnDeskOffer->setEnabled(enabled);
    btnDeskOffer->setVisible(!text.isEmpty());
}

void MainWindow::show_desk_state(const QString& text, const QString& detail) {
    // The text is kept, and the label is rebuilt through offer_desk_password() with the current
    // offer, so new text keeps the link when one was offered.
    m_desk_text = text;
    lblDesk->setToolTip(detail);
    offer_desk_password(m_desk_password_offered);
    lblDesk->setVisible(!text.isEmpty());
}

void MainWindow::offer_desk_password(bool offer) {
    m_desk_password_offered = offer;
    // Without an offer the label is plain text, so any markup-like characters in the state text
    // are shown as they are.
    if (!offer) {
        lblDesk->setTextFormat(Qt::PlainText);
        lblDesk->setTextInteractionFlags(Qt::NoTextInteraction);
        lblDesk->setText(m_desk_text);
        return;
    }
    lblDesk->setTextFormat(Qt::RichText);
    lblDesk->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With the link, the state text is HTML-escaped before the link is added, and activating the
    // link passes its href "password" on to deskPasswordRequested.
    lblDesk->setText(m_desk_text.toHtmlEscaped() +
                     QStringLiteral(" &ndash; <a href=\"password\">enter the password…</a>"));
}

void MainWindow::set_desk_head(bool head) {
    // Applies to both items added to m_head_items: Publish Test Group to Desk and Desk View.
    for (QAction* item : std::as_const(m_head_items))
        item->setEnabled(head);
}

void MainWindow::build_popups() {
    // btnNewClick() shows this menu under btnNew, and chkKeyClick() rewrites both items for the
    // kind listed.
    popNew = new QMenu(this);
    popNew->setObjectName(QStringLiteral("popNew"));
    optNewtest =
        add_item(popNew, "optNewtest", QStringLiteral("Key test choosing specific questions"));
    optNewfilter = add_item(popNew, "optNewfilter",
                            QStringLiteral("Key test using filter criteria for selection"));
    connect(optNewtest, &QAction::triggered, this, &MainWindow::optNewtestClick);
    connect(optNewfilter, &QAction::triggered, this, &MainWindow::optNewfilterClick);

    popSort = new QMenu(this);
    popSort->setObjectName(QStringLiteral("popSort"));
    // Menu entries and sort orders pair by index: the third item, "Sort by #Questions (1-9)",
    // sorts by "numtests ASC".
    const std::pair<const char*, const char*> sorts[] = {
        {"optSortbyID19", "Sort by ID (1-9)"},
        {"optSortbyID91", "Sort by ID (9-1)"},
        {"optSortByPractices19", "Sort by #Questions (1-9)"},
        {"optSortbyPractices91", "Sort by #Questions(9-1)"},
        {"optSortbyTestNameAZ", "Sort by Test Name (A-Z)"},
        {"optSortbyTestNameZA", "Sort by Test Name (Z-A)"}};
    const char* orders[] = {"key ASC",       "key DESC",     "numtests ASC",
                            "numtests DESC", "testname ASC", "testname DESC"};
    // Both arrays have six entries, so adding a sort means extending both.
    for (int i = 0; i < 6; ++i) {
        const QString order = QLatin1String(orders[i]);
        connect(add_item(popSort, sorts[i].first, QLatin1String(sorts[i].second)),
                &QAction::triggered, this, [this, order] { sort_by(order); });
    }
}

// ---- test list --------------------------------------------------------------------

bool MainWindow::key_tests() const {
    // The kind comes from the hidden combo, which chkKeyClick() keeps in step with the radio
    // buttons.
    return cmbTest->currentIndex() == 0;
}

QString MainWindow::kind_text() const {
    return cmbTest->currentText();
}

QString MainWindow::group_name() const {
    return cmbUse->currentText();
}

QStringList MainWindow::group_names() const {
    QStringList names;
    for (int i = 0; i < cmbUse->count(); ++i)
        names << cmbUse->itemText(i);
    return names;
}

// With no tests, a blank new test of the listed kind is returned. With no current row, row -1 is
// raised to 0 and the first test is used.
store::TestRow MainWindow::selected_test() const {
    if (m_tests->empty())
        return new_test();
    return m_tests->test(qMax(0, grdTests->currentIndex().row()));
}

store::TestRow MainWindow::new_test() const {
    store::TestRow test;
    test.key_test = key_tests();
    return test;
}

void MainWindow::set_question_count(int key, int count) {
    m_tests->set_question_count(key, count);
}

// New is left out here, because list_tests() decides it separately.
void MainWindow::set_buttons(bool has_tests) {
    btnRun->setEnabled(has_tests);
    btnModify->setEnabled(has_tests);
    btnDelete->setEnabled(has_tests);
}

void MainWindow::list_tests(const QString& order) {
    const int kept_row = grdTests->currentIndex().row();
    // Read in the current kind and order; nullopt means the catalogue failed.
    const std::optional<QList<store::TestRow>> tests = m_catalogue.tests(key_tests(), order);
    m_tests->set_tests(tests.value_or(QList<store::TestRow>()));
    if (!tests) {
        // The engine's error has been shown: nothing here can be run or changed.
        set_buttons(false);
        return;
    }
    if (!tests->isEmpty()) {
        set_buttons(true);
        btnNew->setEnabled(true);
    } else {
        set_buttons(false);
        // With no tests, the question count decides through no_tests_message() whether New stays
        // usable, and the message is shown in every such case.
        const int questions = m_catalogue.questions_for_tests(chkKey->isChecked());
        const shell::NoTests message =
            shell::no_tests_message(group_name(), kind_text(), questions, chkKey->isChecked());
        btnNew->setEnabled(message.new_enabled);
        Dialogs::message(this, QStringLiteral("No Tests/Questions Defined"), message.text,
                         MsgIcon::Error, platform::Ok);
    }
    // The old row is kept when the new list still has it, else row 0: row 5 of a list now 3 long
    // becomes row 0.
    grdTests->selectRow(kept_row >= 0 && kept_row < m_tests->rowCount() ? kept_row : 0);
}

// Refills with the last sort order and retitles: group "General" with "Key Tests" titles the list
// "&All General Key Tests".
void MainWindow::cmbTestChange() {
    list_tests(m_sort_order);
    grpAvailable->setTitle(QStringLiteral("&All ") + group_name() + ' ' + kind_text());
    setWindowTitle(shell::main_caption(group_name(), kind_text()));
}

bool MainWindow::test_name_exists(const QString& name) const {
    return m_tests->has_name(name);
}

void MainWindow::chkKeyClick() {
    // The hidden combo is set before cmbTestChange(), which lists by its index, and the New texts
    // follow the kind.
    const bool keys = chkKey->isChecked();
    const QString kind = keys ? QStringLiteral("Key") : QStringLiteral("Scenario");
    cmbTest->setCurrentIndex(keys ? 0 : 1);
    btnNew->setToolTip(QStringLiteral("Create a new \"") + kind + QStringLiteral("\" test"));
    optNewtest->setText(kind + QStringLiteral(" test choosing specific questions"));
    optNewfilter->setText(kind + QStringLiteral(" test using filter criteria for selection"));
    cmbTestChange();
}

void MainWindow::sort_by(const QString& order) {
    // Kept so later refills, after a kind or group change, use the same order.
    m_sort_order = order;
    list_tests(order);
}

// A row whose stored key is not valid is reported instead of being run.
void MainWindow::btnRunClick() {
    if (selected_key_sound())
        emit runRequested(selected_test());
}

// A database from elsewhere may hold keys that are not numbers: such a row is reported
// rather than silently ignored.
bool MainWindow::selected_key_sound() {
    // The key is checked as stored in the database, before the row is run or deleted.
    const QString key = selected_test().stored_key;
    if (store::valid_key(key))
        return true;
    const store::Message message = store::damaged_test_row_message(key);
    Dialogs::message(this, message.caption, message.text, MsgIcon::Error, platform::Ok);
    return false;
}

void MainWindow::btnNewClick() {
    // The menu opens near the button: the window's position plus the button's offset within the
    // window, moved 5 left and 5 down.
    const QPoint corner(x() + btnNew->mapTo(this, QPoint(0, 0)).x() - 5,
                        y() + btnNew->mapTo(this, QPoint(0, 0)).y() + 5);
    popNew->popup(corner);
}

void MainWindow::optNewtestClick() {
    // false means a new test, not a change to an existing one.
    emit choiceEditRequested(new_test(), false);
}

void MainWindow::optNewfilterClick() {
    emit filterEditRequested(new_test(), false);
}

void MainWindow::btnModifyClick() {
    const store::TestRow test = selected_test();
    // Filter tests open the filter editor and all others the choice editor, both with true for a
    // change.
    if (test.is_filter())
        emit filterEditRequested(test, true);
    else
        emit choiceEditRequested(test, true);
}

void MainWindow::btnDeleteClick() {
    if (!selected_key_sound())
        return;
    // No is the default answer. The deletion's result is not checked, and the list is refilled
    // either way.
    const QString text = QStringLiteral("Are you sure you want to delete the test\n\n   \"") +
                         selected_test().name + '"' + QStringLiteral("\n\n") +
                         QStringLiteral("Once deleted there is no way to recover this test!");
    if (Dialogs::message(this, QStringLiteral("Confirm Delete Request"), text, MsgIcon::Warning,
                         platform::Yes | platform::No, platform::No) != platform::Yes)
        return;
    (void)m_catalogue.delete_test(selected_test().key);
    cmbTestChange();
}

// ---- groups -------------------------------------------------------------------------

void MainWindow::show_groups(const QStringList& names, const QString& chosen) {
    // A chosen name that is not in the list gives index -1, which leaves the combo with no current
    // item.
    cmbUse->clear();
    cmbUse->addItems(names);
    cmbUse->setCurrentIndex(int(names.indexOf(chosen)));
}

void MainWindow::show_open_group(const QString& name) {
    // Matched exactly, case included. Delete Current Test Group is turned off for "General" in any
    // case, and the list is refilled for the new group.
    cmbUse->setCurrentIndex(cmbUse->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    DeleteCategory1->setEnabled(name.compare(general, Qt::CaseInsensitive) != 0);
    cmbTestChange();
}

// Three or more questions make New usable.
void MainWindow::questions_counted(int count) {
    // Never disabled here: the test list decides that when it is refilled.
    if (count >= 3)
        btnNew->setEnabled(true);
}

void MainWindow::update_failed_msg() {
    Dialogs::message(
        this, QStringLiteral("Critical Error"),
        QStringLiteral("Unable to update the system\nSee Help error messages for more info"),
        MsgIcon::Error, platform::Ok);
}

// ---- activation, skin, menus ----------------------------------------------------------

// The first activation waits for the first paint, so the window is on screen before the
// other windows are built and dressed.
bool MainWindow::event(QEvent* event) {
    // A window moved only by the window manager is placed anew at every show; the main
    // window steps aside for every run and editor and must come back where it was left.
    const bool normal =
        !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    // The corner is saved on hide and restored on show only in the normal state, so a minimized or
    // maximized window keeps the last saved corner.
    if (event->type() == QEvent::Hide && normal)
        m_left_at = geometry().topLeft();
    else if (event->type() == QEvent::Show && normal && m_left_at && windowHandle())
        windowHandle()->setPosition(*m_left_at);
    // The base class runs before the activation is queued, so the paint itself is finished first.
    const bool handled = QMainWindow::event(event);
    // m_activation_queued lets this happen at most once; FormActivate() runs later from the event
    // loop and checks first_activation again.
    if (event->type() == QEvent::Paint && m_values.first_activation && !m_activation_queued) {
        m_activation_queued = true;
        QMetaObject::invokeMethod(this, &MainWindow::FormActivate, Qt::QueuedConnection);
    }
    return handled;
}

void MainWindow::FormActivate() {
    // Only on the program's first activation: the skin is requested, then welcome.rtf in the
    // program folder, if present, is shown as a notice.
    if (!m_values.first_activation)
        return;
    emit skinRequested();
    const QString welcome =
        platform::resolve_path(m_values.program_folder, QStringLiteral("welcome.rtf"));
    if (QFile::exists(welcome))
        emit noticeRequested({welcome, QStringLiteral("Welcome to BRV 2.0"),
                              QStringLiteral("Welcome to Brevik(BRV) Version 2.0"), true});
}

// Closing the main window ends the program: the session is closed, closed() is sent, and the
// application quits, whatever other windows are open.
void MainWindow::closeEvent(QCloseEvent* event) {
    m_session.close();
    event->accept();
    emit closed();
    QCoreApplication::quit();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Handled on release, and the event still goes on to the base class.
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease)
        optCalderinClick();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::ShowHints1Click() {
    // The new state is the opposite of HintSwitch's current one, and the menu check is set to
    // match it, whatever the click did to the check.
    const bool now_on = !platform::HintSwitch::enabled();
    platform::HintSwitch::set_enabled(now_on);
    ShowHints1->setChecked(now_on);
    Dialogs::message(this,
                     now_on ? QStringLiteral("Hints Enabled") : QStringLiteral("Hints Disabled"),
                     now_on ? QStringLiteral("Popup hints now enabled")
                            : QStringLiteral("Popup hints now disabled"),
                     MsgIcon::Information, platform::Ok);
}

void MainWindow::CheckWebforUpdatesClick() {
    // update_address() builds the address from the web base and the program's version digits.
    platform::shell_open(this, shell::update_address(m_values.web_base, m_values.version_digits));
}

void MainWindow::ReleaseNotes1Click() {
    platform::shell_open(this,
                         shell::release_notes_address(m_values.web_base, m_values.version_digits));
}

// Used both by the Help item and by clicks on the logo.
void MainWindow::optCalderinClick() {
    platform::shell_open(this, m_values.web_base);
}
