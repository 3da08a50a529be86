/*
 * Lets the user set up one run of a test, then hands the run over. The constructor builds and
 * wires the widgets. open_for or open_for_practice stores the test row and shows the window, and
 * that show runs FormActivate. FormActivate gets the test's questions from the catalogue, or uses
 * the row's own set for a practice. For filter tests it checks the count and stores a changed one,
 * then sets the run order and the title. Combo changes reshape the spin boxes. Run adds the widget
 * choices to the questions already selected and emits runRequested, and every way out also emits
 * closed.
 */
#include "run/TestOptionsDialog.h"

#include "platform/Dialogs.h"
#include "platform/HelpViewer.h"
#include "platform/SkinPictures.h"
#include "platform/Widgets.h"
#include "store/GroupFolders.h"
#include "store/GroupMessages.h"
#include "store/GroupSession.h"
#include "store/ProgramValues.h"
#include "store/TestEncoding.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {
using platform::Dialogs;

// setValue comes after setRange, so the new default is clamped to the new range, not to the one
// left over from the other mode.
void set_spin(QSpinBox* spin, int step, int min, int max, int value) {
    spin->setSingleStep(step);
    spin->setRange(min, max);
    spin->setValue(value);
}
} // namespace

TestOptionsDialog::TestOptionsDialog(store::GroupSession& session,
                                     const store::ProgramValues& values, QWidget* parent)
    : QDialog(parent), m_values(values), m_catalogue(session.catalogue()) {
    setObjectName(QStringLiteral("frmTestoptions"));
    auto* layout = new QVBoxLayout(this);
    lblRunas = new QLabel(this);
    lblRunas->setObjectName(QStringLiteral("lblRunas"));
    lblRunas->setWordWrap(true);
    lblRunas->setTextFormat(Qt::PlainText); // it names the test as typed
    // Keeps room for two wrapped lines plus a small margin, so the dialog's height does not depend
    // on which run-order text set_run_order puts here.
    lblRunas->setMinimumHeight(lblRunas->fontMetrics().lineSpacing() * 2 + 6);
    setMinimumWidth(540);
    layout->addWidget(lblRunas);

    cmbType = new QComboBox(this);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    // Index 0 is questions mode and index 1 is runs mode. cmbTypeChange, show_run_count,
    // set_run_order and btnRunClick all test for index 1.
    cmbType->addItems({QStringLiteral("How many questions would you like to include?"),
                       QStringLiteral("How many times would you like to run the test?")});
    txtTimes = new QSpinBox(this);
    txtTimes->setObjectName(QStringLiteral("txtTimes"));
    // Questions-mode defaults: steps of 5 from 5 to 995, starting at 25. cmbTypeChange restores
    // these whenever index 0 is chosen.
    set_spin(txtTimes, 5, 5, 995, 25);
    auto* times = new QHBoxLayout;
    times->addWidget(cmbType, 1);
    times->addWidget(txtTimes);
    layout->addLayout(times);
    lblTests = new QLabel(this);
    lblTests->setObjectName(QStringLiteral("lblTests"));
    lblTests->setTextFormat(Qt::PlainText);
    layout->addWidget(lblTests);

    cmbTesttype = new QComboBox(this);
    cmbTesttype->setObjectName(QStringLiteral("cmbTesttype"));
    // Index 0 is practice. btnRunClick reads practice from index 0, and cmbTesttypeChange shows
    // the time limit only for index 1.
    cmbTesttype->addItems({QStringLiteral("Practice"), QStringLiteral("Test")});
    auto* mode = new QGridLayout;
    // The combo spans both grid rows, so each description line sits beside it.
    mode->addWidget(cmbTesttype, 0, 0, 2, 1);
    mode->addWidget(
        new QLabel(QStringLiteral("Practices give you multiple chances and help for mistakes."),
                   this),
        0, 1);
    mode->addWidget(
        new QLabel(QStringLiteral("Tests give you only one chance at each question."), this), 1, 1);
    layout->addLayout(mode);

    grpLimit = new QGroupBox(this);
    grpLimit->setObjectName(QStringLiteral("grpLimit"));
    auto* limit = new QHBoxLayout(grpLimit);
    limit->addWidget(new QLabel(QStringLiteral("Optionally limit the test time to:"), grpLimit));
    txtLimit = new QSpinBox(grpLimit);
    txtLimit->setObjectName(QStringLiteral("txtLimit"));
    txtLimit->setToolTip(QStringLiteral("Zero sets no time limit"));
    // Starts at 0, no limit, in seconds with steps of 10 up to 999. cmbLimitChange switches to
    // steps of 1 up to 180 for minutes.
    set_spin(txtLimit, 10, 0, 999, 0);
    cmbLimit = new QComboBox(grpLimit);
    cmbLimit->setObjectName(QStringLiteral("cmbLimit"));
    cmbLimit->addItems({QStringLiteral("Seconds"), QStringLiteral("Minutes")});
    cmbLimit->setToolTip(QStringLiteral("Select either minutes or seconds"));
    limit->addWidget(txtLimit);
    limit->addWidget(cmbLimit);
    layout->addWidget(grpLimit);

    btnRun = platform::make_button(this, "btnRun", QStringLiteral("&Run"),
                                   QStringLiteral("Run the test specified number of times"));
    btnRun->setDefault(true);
    btnCancel = platform::make_button(this, "btnCancel", QStringLiteral("&Cancel"),
                                      QStringLiteral("Cancel this test and close this window"));
    btnHelp = platform::make_button(this, "btnHelp", QStringLiteral("&Help"), QString());
    platform::SkinPictures::ask({{btnRun, platform::SkinPicture::Run},
                                 {btnCancel, platform::SkinPicture::Cancel},
                                 {btnHelp, platform::SkinPicture::Help}});
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btnRun, btnCancel, btnHelp})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(cmbType, &QComboBox::activated, this, &TestOptionsDialog::cmbTypeChange);
    connect(cmbTesttype, &QComboBox::activated, this, &TestOptionsDialog::cmbTesttypeChange);
    connect(cmbLimit, &QComboBox::activated, this, &TestOptionsDialog::cmbLimitChange);
    connect(btnRun, &QPushButton::clicked, this, &TestOptionsDialog::btnRunClick);
    // Cancel goes through close, so finished and then closed still follow.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    // Escape rejects without a close event; every way out ends in finished().
    connect(this, &QDialog::finished, this, &TestOptionsDialog::closed);
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { platform::show_help(m_values.program_folder, 1020); });

    // FormCreate
    lblTests->hide();
    // Starts in practice with no visible limit. The setCurrentIndex calls below do not emit
    // activated, which fires only on user choice, so the handlers do not run here and the hide
    // calls set the matching state by hand.
    grpLimit->hide();
    cmbType->setCurrentIndex(0);
    cmbTesttype->setCurrentIndex(0);
    cmbLimit->setCurrentIndex(0);
}

// Clears m_practice_set so select_questions reloads the stored test by its key. The combos and
// spin boxes keep whatever the previous opening left in them.
void TestOptionsDialog::open_for(const store::TestRow& test) {
    m_test = test;
    m_practice_set = false;
    show();
}

void TestOptionsDialog::open_for_practice(const store::TestRow& test) {
    m_test = test;
    m_practice_set = true;
    // setCurrentIndex does not emit activated, so cmbTesttypeChange is called directly; it hides
    // the limit box and zeroes the limit.
    if (cmbTesttype->currentIndex() != 0) {
        cmbTesttype->setCurrentIndex(0);
        cmbTesttypeChange();
    }
    show();
}

void TestOptionsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only show events raised by the program's own show() run FormActivate. Spontaneous ones, sent
    // by the window system, leave the selection and widgets alone.
    if (!event->spontaneous())
        FormActivate();
}

bool TestOptionsDialog::select_questions() {
    // Resets the options first, so a failed selection never leaves another test's questions behind
    // for Run.
    m_options = run::RunOptions();
    if (m_practice_set) {
        // A practice takes the row's own set text as it stands, with no key or database check.
        m_test_text = m_test.tests;
    } else {
        // A key of zero or below has no stored row to look up, so it fails without a message.
        if (m_test.key <= 0)
            return false;
        const auto stored = m_catalogue.stored_test(m_test.key);
        if (!stored)
            return false;
        if (!stored->found) { // deleted in another Brevik window since the list was filled
            const store::Message message = store::vanished_test_message();
            Dialogs::message(this, message.caption, message.text, platform::MsgIcon::Error,
                             platform::Ok);
            emit testVanished();
            return false;
        }
        m_test_text = stored->tests;
    }
    // A null clause means the set text is refused; the user is told and the window will close.
    const auto clause = store::question_clause(m_test_text);
    if (!clause) {
        Dialogs::message(this, QStringLiteral("Error"), store::refused_test_message(),
                         platform::MsgIcon::Error, platform::Ok);
        return false;
    }
    // Key tests fill only key_questions and other tests only scenario_questions; question_count
    // reads the same list by the same flag.
    if (m_test.key_test) {
        const auto rows = m_catalogue.key_questions(*clause);
        if (rows)
            m_options.key_questions = *rows;
        return rows.has_value();
    }
    const auto rows = m_catalogue.scenario_questions(*clause);
    if (rows)
        m_options.scenario_questions = *rows;
    return rows.has_value();
}

int TestOptionsDialog::question_count() const {
    // Zero before any selection or after a failed one, because select_questions reset m_options.
    return int(m_test.key_test ? m_options.key_questions.size()
                               : m_options.scenario_questions.size());
}

// Writes only when the count changed. For example, stored 12 and selected 10 calls
// set_question_count(key, 10), sets numtests to 10 and emits (key, 10). If the write fails,
// numtests keeps the old value and false is returned.
bool TestOptionsDialog::refresh_numtests() {
    const int count = question_count();
    if (count == m_test.numtests)
        return true;
    if (!m_catalogue.set_question_count(m_test.key, count))
        return false;
    m_test.numtests = count;
    emit questionCountChanged(m_test.key, count);
    return true;
}

void TestOptionsDialog::set_run_order() {
    QString unread;
    // Reads this test's order from the group's category.cfg by its key. unread comes back
    // non-empty with a reason when the file could not be read, and that reason is shown as a
    // warning.
    m_in_order = store::run_in_order(m_values.group_file(QStringLiteral("category.cfg")),
                                     QString::number(m_test.key), &unread);
    if (!unread.isEmpty())
        Dialogs::message(this, QStringLiteral("Warning"),
                         QStringLiteral("The group's settings could not be read, so this test asks "
                                        "its questions in random order: ") +
                             unread,
                         platform::MsgIcon::Warning, platform::Ok);
    lblRunas->setText(
        m_in_order ? QStringLiteral("This test asks questions in the order they were defined. We "
                                    "recommend you run this test a specific number of times.")
                   : QStringLiteral("This test asks questions in a random order. We recommend you "
                                    "run this test to include a specific number of questions."));
    // An in-order test defaults to runs mode (1) and a random one to questions mode (0). The spin
    // box is reset only when the mode actually changes, so an earlier value survives otherwise.
    const int wanted = m_in_order ? 1 : 0;
    if (cmbType->currentIndex() != wanted) {
        cmbType->setCurrentIndex(wanted);
        cmbTypeChange();
    }
    // Already in runs mode, the count would still be the previous test's.
    show_run_count();
}

void TestOptionsDialog::show_run_count() {
    // For example, numtests 12 gives "Test will include 12 questions if run 1 time."; the label
    // shows only in runs mode.
    lblTests->setText(QStringLiteral("Test will include ") + QString::number(m_test.numtests) +
                      QStringLiteral(" questions if run 1 time."));
    lblTests->setVisible(cmbType->currentIndex() == 1);
}

void TestOptionsDialog::FormActivate() {
    if (!select_questions()) {
        // The close is queued on a zero timer, so it runs after the show event returns rather than
        // from inside it.
        QTimer::singleShot(0, this, &QDialog::close);
        return;
    }
    // Only filter tests are held to the three-question minimum and have their stored count
    // refreshed.
    const bool filter = store::is_filter_test(m_test_text);
    // A filter test that selects 2 questions shows the error, but its count is still stored and
    // the window set up before the queued close below.
    const bool too_few = filter && question_count() < 3;
    if (too_few) {
        Dialogs::message(
            this, QStringLiteral("Error"),
            QStringLiteral("Sorry,") + QStringLiteral("\n\n") +
                QStringLiteral("Test needs at least 3 different active questions to test") +
                QStringLiteral("\n\n") +
                QStringLiteral(
                    "Probably the key configuration has changed since this test was created.") +
                QStringLiteral("\n\r") + QStringLiteral("Test cancelled.") +
                QStringLiteral("\n\r") +
                QStringLiteral(
                    "You should modify/delete this test or adjust your keys in configuration."),
            platform::MsgIcon::Error, platform::Ok);
    }
    // A failed update has shown its message; the window stays as it is.
    if (filter && !refresh_numtests())
        return;
    set_run_order();
    setWindowTitle(m_test.name + QStringLiteral(" Test Options"));
    if (too_few)
        QTimer::singleShot(0, this, &QDialog::close);
}

void TestOptionsDialog::cmbTypeChange() {
    // Runs mode allows 1 to 99 in steps of 1, starting at 1. Either switch discards the value the
    // user had.
    if (cmbType->currentIndex() == 1)
        set_spin(txtTimes, 1, 1, 99, 1);
    else
        set_spin(txtTimes, 5, 5, 995, 25);
    show_run_count();
}

void TestOptionsDialog::cmbTesttypeChange() {
    const bool test = cmbTesttype->currentIndex() == 1;
    grpLimit->setVisible(test);
    // Zeroing matters because btnRunClick reads txtLimit in both modes, so a hidden limit would
    // otherwise reach a practice run.
    if (!test)
        txtLimit->setValue(0);
}

void TestOptionsDialog::cmbLimitChange() {
    const bool minutes = cmbLimit->currentIndex() == 1;
    // The converted value is taken before setMaximum: lowering the maximum to 180 first would
    // clamp a seconds value such as 600 before it could be converted.
    const int value = run::limit_after_unit_switch(txtLimit->value(), minutes);
    txtLimit->setSingleStep(minutes ? 1 : 10);
    txtLimit->setMaximum(minutes ? 180 : 999);
    // Set after the new maximum, so the converted value is clamped to the new unit's range.
    txtLimit->setValue(value);
}

void TestOptionsDialog::btnRunClick() {
    // The questions were selected when the window opened.
    run::RunOptions options = m_options;
    options.test_name = m_test.name;
    options.key_test = m_test.key_test;
    options.test_text = m_test_text;
    options.in_order = m_in_order;
    options.practice = cmbTesttype->currentIndex() == 0;
    options.question_total =
        run::question_total(cmbType->currentIndex() == 1, m_test.numtests, txtTimes->value());
    options.time_limit_ms = run::time_limit_ms(txtLimit->value(), cmbLimit->currentIndex() == 1);
    if (run::time_limit_too_short(options.time_limit_ms)) {
        Dialogs::message(
            this, QStringLiteral("More time"),
            QStringLiteral("Time must be at least 10 seconds. Set to 0 to disable timeout"),
            platform::MsgIcon::Error, platform::Ok);
        // The window stays open and nothing is emitted, so the user can fix the limit and press
        // Run again.
        return;
    }
    // Emitted before close, so listeners get the options before finished and closed arrive.
    emit runRequested(options);
    close();
}
