/*
 * Builds the scenario test window and serves as the view of its ScenarioTestRun. start shows the
 * window maximised and queues FormActivate, which plans the questions, reports skipped ones,
 * prepares the run, shows the instructions, takes the keyboard and starts the run. The run then
 * calls back show_question, prepare_picture, show_error, show_reason, wrong_answer and run_ended.
 * on_key hands each stroke to the run unless it closes the window or a preview is up. closeEvent
 * stops the run and gives back the keyboard and pictures.
 */
#include "run/ScenarioTestWindow.h"

#include "run/RunInstructions.h"

#include "keys/HeldKeyboard.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/DisplayPlatform.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/SystemKeys.h"
#include "platform/Widgets.h"
#include "run/DescriptionLayout.h"
#include "run/PictureBox.h"
#include "run/ScenarioPlan.h"
#include "store/GroupFolders.h"
#include "store/ProgramValues.h"
#include "store/TestEncoding.h"

#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {
// The number of choice slots, matching the sizes of lblChoice and lblChoicetext.
constexpr int choice_rows = 5;
// The picture's place, right of the choices and below the error line, and the margin it
// keeps from the window's edges.
const QPoint picture_place(232, 145);
constexpr int picture_margin = 8;

// The text labels built here share the Arial face at the given point size.
QLabel* make_label(QWidget* parent, const QString& name, int points, const QColor& colour) {
    auto* l = new QLabel(parent);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    platform::dress_text_label(l, name, font, colour);
    return l;
}

// The placeholder for a slot; for example, 3 gives "Random answer chosen to be #3".
QString choice_default(int number) {
    return QStringLiteral("Random answer chosen to be #") + QString::number(number);
}
} // namespace

// No minimise: nothing would be left on the screen of a run that holds the keyboard.
ScenarioTestWindow::ScenarioTestWindow(const store::ProgramValues& values, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_values(values),
      m_keys(this, [this](const platform::KeyStroke& s) { on_key(s); }) {
    setObjectName(QStringLiteral("frmTestscen"));
    build_controls();
    set_defaults();
}

ScenarioTestWindow::~ScenarioTestWindow() = default;

QString ScenarioTestWindow::picture_missing_note() {
    return QStringLiteral("Picture not available");
}

void ScenarioTestWindow::build_controls() {
    lblScenario = make_label(this, QStringLiteral("lblScenario"), 16, Qt::black);
    lblScenario->setWordWrap(true);
    lblScenario->setAutoFillBackground(true);
    // A white background behind the situation text; autoFillBackground makes the label paint its
    // palette's Window colour.
    QPalette white = lblScenario->palette();
    white.setColor(QPalette::Window, Qt::white);
    lblScenario->setPalette(white);

    lblError = make_label(this, QStringLiteral("lblError"), 14, Qt::red);
    lblError->setAlignment(Qt::AlignCenter);

    imgPicture = new PictureBox(this);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    imgPicture->move(picture_place);

    grpChoices = new QGroupBox(QStringLiteral("Choices"), this);
    grpChoices->setObjectName(QStringLiteral("grpChoices"));
    grpChoices->setGeometry(4, 140, 225, 225);
    // Each row sits 40 pixels below the one before. Slot 3 (i = 2) has its number at y 102 and its
    // text at y 100. The last text ends at y 220, inside the 225-high group.
    for (int i = 0; i < choice_rows; ++i) {
        const QString n = QString::number(i + 1);
        lblChoice[i] = make_label(grpChoices, QStringLiteral("lblChoice") + n, 12, Qt::blue);
        lblChoice[i]->setText(n);
        lblChoice[i]->setGeometry(8, 22 + 40 * i, 16, 36);
        lblChoicetext[i] = make_label(
            grpChoices, QStringLiteral("lblChoice") + n + QStringLiteral("text"), 9, Qt::black);
        lblChoicetext[i]->setWordWrap(true);
        lblChoicetext[i]->setGeometry(28, 20 + 40 * i, 192, 40);
    }
    // The custom-key prompt fills the group's contents and paints over the choice rows; fill shows
    // it only for key answers.
    lblBestkey = make_label(grpChoices, QStringLiteral("lblBestkey"), 12, Qt::black);
    lblBestkey->setText(QStringLiteral("Press the best\ncustom key\ngiven the scenario"));
    lblBestkey->setAlignment(Qt::AlignCenter);
    lblBestkey->setAutoFillBackground(true);
    lblBestkey->setGeometry(grpChoices->contentsRect());
    lblBestkey->hide();

    grpReason = new QGroupBox(QStringLiteral("Best Choice Reason"), this);
    grpReason->setObjectName(QStringLiteral("grpReason"));
    lblReason = make_label(grpReason, QStringLiteral("lblReason"), 10, Qt::black);
    lblReason->setWordWrap(true);
    lblReason->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// The window takes the screen maximised, the way the window manager does it, rather than
// placed over the whole screen: the title bar with its close box stays on the screen.
void ScenarioTestWindow::take_screen() {
    // Before the first show the size is set to the available area, so resizeEvent lays out for the
    // screen before the window appears.
    if (!isVisible() && screen())
        resize(screen()->availableGeometry().size()); // laid out for the screen at once
    showMaximized();
    activateWindow();
}

void ScenarioTestWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The error line spans the window width. The reason box runs from y 370 to 4 pixels above the
    // bottom, never less than 60 high; a 1000-high window gives 626.
    lblError->setGeometry(0, 112, width(), 26);
    grpReason->setGeometry(4, 370, 225, std::max(60, height() - 374));
    lblReason->setGeometry(grpReason->contentsRect().adjusted(6, 4, -6, -4));
    // The window manager's size may come after the question's text was placed.
    place_description();
    imgPicture->set_room(picture_room());
}

// The room is what lies right of and below picture_place, less the margin; a 1280x1024 window
// gives 1040x871.
QSize ScenarioTestWindow::picture_room() const {
    return {width() - picture_place.x() - picture_margin,
            height() - picture_place.y() - picture_margin};
}

// The length is kept so that a later resize can lay the text out again.
void ScenarioTestWindow::set_description(int length) {
    m_description_length = length;
    place_description();
}

void ScenarioTestWindow::place_description() {
    // Geometry and type size come from description_layout, using the kept length and the current
    // width.
    const run::DescriptionLayout layout = run::description_layout(m_description_length, width());
    lblScenario->setGeometry(layout.geometry);
    QFont font = lblScenario->font();
    font.setPointSize(layout.points);
    lblScenario->setFont(font);
}

void ScenarioTestWindow::set_defaults() {
    imgPicture->clear();
    lblScenario->setText(QStringLiteral("Scenario description goes here"));
    for (int i = 0; i < choice_rows; ++i)
        lblChoicetext[i]->setText(choice_default(i + 1));
    lblError->setText(QStringLiteral("Error messages display here"));
    lblReason->setText(QStringLiteral("Reason the \"Best Choice\" is the best choice"));
    setWindowTitle(QStringLiteral("Question 1 of ??"));
}

void ScenarioTestWindow::start(const run::RunOptions& options) {
    // The options are kept in a member because the queued FormActivate reads them after start
    // returns.
    m_options = options;
    m_preview_mode = false;
    take_screen();
    // Queued, so it runs from the event loop once the show is under way.
    QMetaObject::invokeMethod(this, &ScenarioTestWindow::FormActivate, Qt::QueuedConnection);
}

void ScenarioTestWindow::FormActivate() {
    // Nothing to do if a preview took the window, or if it closed before the queued call ran.
    if (m_preview_mode || !isVisible())
        return;
    set_defaults();
    const QList<run::ScenarioQuestion>& rows = m_options.scenario_questions;
    // Sized from the longest situation of all rows, not just the askable ones, so one size holds
    // through the run.
    set_description(run::longest_scenario(rows));
    const run::ScenarioPlan plan = run::plan_scenario_run(m_options.test_text, rows);
    // plan_has_questions may close the window, and returns false when it does.
    if (!plan_has_questions(plan))
        return;
    m_run.prepare(plan.questions, m_options);
    show_instructions();
    if (!isVisible())
        return; // closed while the instructions were up
    // The limit counts from here, after the instructions and once the keyboard is held.
    take_keyboard();
    m_run.start(platform::Clock::now_ms());
}

bool ScenarioTestWindow::plan_has_questions(const run::ScenarioPlan& plan) {
    // With nothing askable, the user is told why: the skip reasons if questions were dropped, or
    // that the questions were deleted if the list was empty. The window then closes.
    if (plan.questions.isEmpty()) {
        platform::Dialogs::message(this, QStringLiteral("No Questions"),
                                   QStringLiteral("The test \"") + m_options.test_name +
                                       QStringLiteral("\" has no question that can be asked.") +
                                       (plan.skipped() > 0
                                            ? QStringLiteral("\n\n") + run::skipped_message(plan)
                                            : QStringLiteral("\n\nIts questions were deleted.")),
                                   platform::MsgIcon::Warning, platform::Ok);
        close();
        return false;
    }
    // Skips are reported once before the run; the return checks that the window is still open
    // after the box.
    if (plan.skipped() > 0)
        platform::Dialogs::message(this, QStringLiteral("Questions Skipped"),
                                   run::skipped_message(plan), platform::MsgIcon::Information,
                                   platform::Ok);
    return isVisible();
}

void ScenarioTestWindow::show_instructions() {
    // A notice is emitted only when the instructions file exists; otherwise run_instructions has
    // already shown its own box.
    if (const auto notice = run::run_instructions(
            this, m_values.program_folder, QStringLiteral("scenario.rtf"),
            QStringLiteral("Scenario Test Instructions"),
            QStringLiteral("Instructions for the \"") + m_options.test_name +
                QStringLiteral("\" scenario test. Press enter to start the test.")))
        emit noticeRequested(*notice);
}

void ScenarioTestWindow::take_keyboard() {
    keys::take_keyboard(m_keys, this);
}

void ScenarioTestWindow::on_key(const platform::KeyStroke& stroke) {
    // The closing stroke is checked first, so it closes a preview as well.
    if (keys::closes_window(stroke))
        close();
    else if (!m_preview_mode)
        m_run.key(stroke);
}

void ScenarioTestWindow::show_choices(const QStringList& texts) {
    for (int i = 0; i < choice_rows; ++i) {
        // Slots beyond the placed texts are hidden and keep their old text; three choices show
        // slots 1 to 3 and hide 4 and 5.
        const bool used = i < texts.size();
        if (used)
            lblChoicetext[i]->setText(texts[i]);
        lblChoice[i]->setVisible(used);
        lblChoicetext[i]->setVisible(used);
    }
}

void ScenarioTestWindow::show_picture(const run::ScenarioQuestion& question) {
    const store::PictureFile file =
        store::picture_file(m_values.group_images_folder, question.imagepath, question.imagefile);
    // No picture named empties the box. A path outside the images folder, or a load that fails,
    // shows the missing-picture note instead.
    if (file.status == store::PictureStatus::None) {
        imgPicture->clear();
        return;
    }
    const QImage image = file.status == store::PictureStatus::Found
                             ? m_pictures.picture(file.path, picture_room())
                             : QImage(); // a stored path leading out of the images folder
    if (image.isNull())
        imgPicture->set_note(picture_missing_note());
    else
        imgPicture->set_image(image);
}

void ScenarioTestWindow::prepare_picture(const run::ScenarioQuestion& next) {
    const store::PictureFile file =
        store::picture_file(m_values.group_images_folder, next.imagepath, next.imagefile);
    // Only a found file is decoded ahead; the others are dealt with when shown.
    if (file.status == store::PictureStatus::Found)
        m_pictures.prepare(file.path, picture_room());
}

void ScenarioTestWindow::fill(const run::ShownQuestion& shown) {
    lblScenario->setText(shown.question.scenario);
    show_picture(shown.question);
    const bool key_answer = shown.question.key_answer();
    // For a key answer the slots keep their old contents under lblBestkey.
    if (!key_answer)
        show_choices(shown.placed);
    lblBestkey->setVisible(key_answer);
    lblReason->setText(shown.reason_line);
}

qint64 ScenarioTestWindow::show_question(const run::ShownQuestion& shown) {
    // For example, test "Safety", question 2 of 10 reads "Safety Test - Question 2 of 10".
    setWindowTitle(m_options.test_name + QStringLiteral(" Test - Question ") +
                   QString::number(shown.number) + QStringLiteral(" of ") +
                   QString::number(shown.total));
    // The reason box and error line of the previous question go before the new texts are set.
    grpReason->hide();
    lblError->clear();
    fill(shown);
    // The question counts as shown once its frame is painted and the window system has
    // taken it (a round trip to the display server), not when its texts were set.
    repaint();
    QGuiApplication::sync();
    // This instant is the question's start, which ScenarioTestRun subtracts from the deciding
    // key's stamp.
    return platform::Clock::now_ms();
}

void ScenarioTestWindow::show_error(const QString& text) {
    lblError->setText(text);
}

void ScenarioTestWindow::show_reason() {
    grpReason->show();
}

void ScenarioTestWindow::wrong_answer() {
    platform::beep();
}

void ScenarioTestWindow::run_ended(const results::ResultSheet& sheet) {
    // The sheet goes out before close, whose closeEvent then stops the run.
    emit finished(sheet);
    close();
}

void ScenarioTestWindow::show_preview(const run::ScenarioQuestion& question) {
    m_preview_mode = true;
    set_defaults();
    QStringList texts;
    // A preview shows the filled choices in stored order, without the shuffle a run uses.
    for (const QString& choice : question.choices)
        if (!choice.isEmpty())
            texts << choice;
    const QString best = question.key_answer() ? question.answer_name : question.choice(1);
    // A preview joins the reason with one dash and keeps the error line's own text.
    fill({1, 0, question, texts, best + QStringLiteral(" - ") + question.reason});
    lblError->setText(QStringLiteral("Error messages display here"));
    grpReason->show();
    // The preview sizes the text by its own length alone.
    set_description(int(question.scenario.size()));
    take_screen();
    // Keys are taken so that none reaches a control, and none is judged.
    m_keys.attach();
}

void ScenarioTestWindow::closeEvent(QCloseEvent* event) {
    // Closing before the end also stops the time limit, so no results appear later.
    m_run.stop();
    // The keyboard, taken for a run or a preview, is given back and the loader's pictures are
    // dropped.
    keys::release_keyboard(m_keys);
    m_pictures.clear();
    event->accept();
    emit closed();
    // Cleared only now, so whoever opened the preview knows it returns from one.
    m_preview_mode = false;
}
