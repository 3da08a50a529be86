#include "run/KeyTestWindow.h"

#include "run/RunInstructions.h"

#include "keys/HeldKeyboard.h"
#include "keys/KeyRecorder.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/DisplayPlatform.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/SystemKeys.h"
#include "platform/Widgets.h"
#include "run/QuestionLabel.h"
#include "store/ProgramValues.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <algorithm>

namespace {
QLabel* make_label(QWidget* parent, const char* name, const QString& family, int pixels,
                   const QColor& colour) {
    auto* l = new QuestionLabel(parent);
    l->setAlignment(Qt::AlignCenter);
    QFont font(family);
    font.setPixelSize(pixels);
    platform::dress_text_label(l, QLatin1String(name), font, colour);
    return l;
}
} // namespace

KeyTestWindow::KeyTestWindow(const store::ProgramValues& values, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_values(values),
      m_keys(this, [this](const platform::KeyStroke& s) { on_key(s); }) {
    setObjectName(QStringLiteral("frmTest"));
    // Placed by resizeEvent rather than a layout: a new question then repaints its label
    // and nothing else.
    lblTestName = make_label(this, "lblTestName", QStringLiteral("Arial"), 16, Qt::black);
    lblTest = make_label(this, "lblTest", QStringLiteral("Courier New"), 32, Qt::black);
    lblError = make_label(this, "lblError", QStringLiteral("Arial"), 27, Qt::red);
    layout_for_screen();
}

KeyTestWindow::~KeyTestWindow() = default;

void KeyTestWindow::start(const run::RunOptions& options) {
    m_options = options;
    show();
}

void KeyTestWindow::layout_for_screen() {
    const int width = screen() ? screen()->geometry().width() : 1024;
    // Wider screens get a taller window and type 4 points larger, and 4 more from 1024 on.
    const int grow_points = (width > 640 ? 4 : 0) + (width >= 1024 ? 4 : 0);
    for (QLabel* l : {lblTest, lblError, lblTestName}) {
        QFont f = l->font();
        f.setPixelSize(f.pixelSize() + grow_points * 4 / 3);
        l->setFont(f);
    }
    // A fixed size leaves the window no maximise function: only its close box.
    setFixedSize(width, width > 640 ? 350 : 220);
}

void KeyTestWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    lblTestName->setGeometry(0, 8, w, h / 6);
    // The question sits centred in the middle band, in a label only as tall as its line:
    // a new question then repaints that line and not the whole band.
    const int band = h / 2;
    const int line = std::min(band, lblTest->fontMetrics().height() + 4);
    lblTest->setGeometry(0, h / 6 + 8 + (band - line) / 2, w, line);
    lblError->setGeometry(0, h * 2 / 3 + 8, w, h / 4);
}

void KeyTestWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous())
        QMetaObject::invokeMethod(this, &KeyTestWindow::FormActivate, Qt::QueuedConnection);
}

QList<run::KeyEntry> KeyTestWindow::question_entries() {
    QList<run::KeyQuestion> rows;
    for (const store::KeyQuestion& q : m_options.key_questions)
        rows << run::KeyQuestion{q.key, q.displayname, q.keys};
    return run::key_test_entries(m_options.test_text, rows);
}

void KeyTestWindow::show_instructions() {
    if (const auto notice = run::run_instructions(
            this, m_values.program_folder, QStringLiteral("key.rtf"),
            QStringLiteral("Key Test Instructions"),
            QStringLiteral("Instructions for key tests. Press enter to start the test.")))
        emit noticeRequested(*notice);
}

void KeyTestWindow::FormActivate() {
    // Nothing of the previous run shows behind the instructions.
    lblTest->clear();
    lblError->clear();
    lblTestName->setText(m_options.test_name);
    setWindowTitle(QStringLiteral("Question 0 of ") + QString::number(m_options.question_total));
    m_run.prepare(question_entries(), m_options);
    keys::recorder().recorder_deactivate();
    show_instructions();
    if (!isVisible())
        return; // closed while the instructions were up
    keys::take_keyboard(m_keys, this);
    m_run.start(platform::Clock::now_ms());
}

void KeyTestWindow::on_key(const platform::KeyStroke& stroke) {
    if (keys::closes_window(stroke)) {
        close();
        return;
    }
    m_run.key(stroke);
}

void KeyTestWindow::Timer1Timer() {
    m_run.time_up(platform::Clock::now_ms());
}

void KeyTestWindow::show_question(int number, int total, const QString& question) {
    setWindowTitle(QStringLiteral("Question ") + QString::number(number) + QStringLiteral(" of ") +
                   QString::number(total));
    // Clearing an empty label still repaints it.
    if (!lblError->text().isEmpty())
        lblError->clear();
    lblTest->setText(question);
}

void KeyTestWindow::show_help(const QString& text) {
    lblError->setText(text);
}

void KeyTestWindow::wrong_answer() {
    platform::beep();
}

void KeyTestWindow::run_ended(const results::ResultSheet& sheet) {
    emit finished(sheet);
    close();
}

void KeyTestWindow::closeEvent(QCloseEvent* event) {
    // Closing before the end also stops the time limit, so no results window pops up later.
    m_run.stop();
    keys::release_keyboard(m_keys);
    event->accept();
    emit closed();
}
