#include "authoring/QuestionListWindow.h"

#include "authoring/QuestionGrid.h"
#include "authoring/QuestionSort.h"
#include "authoring/QuestionSortMenu.h"
#include "authoring/QuestionStatements.h"
#include "platform/Dialogs.h"
#include "platform/HelpViewer.h"
#include "platform/SkinPictures.h"
#include "platform/Widgets.h"
#include "store/Command.h"
#include "store/GroupSession.h"
#include "store/ProgramValues.h"
#include "store/Query.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

using authoring::ListMode;

namespace {

struct ModeTexts {
    QString caption;
    int help_context;
    QString heading;
    QString frame;
};

ModeTexts mode_texts(ListMode mode) {
    if (mode == ListMode::CustomKeys)
        return {QStringLiteral("Custom Key Configuration"), 4000,
                QStringLiteral("Create your own \"custom\" keys to include in Scenario and Key "
                               "tests. You can use virtually any combination of keys. Example: "
                               "\"Copy\" key requires user press \"Ctrl+C\" keys. See help."),
                QStringLiteral("Defined Custom &Keys")};
    return {QStringLiteral("Scenario Question Configuration"), 5000,
            QStringLiteral("Scenario questions describe a situation with an optional picture. "
                           "The user must press a specific custom key OR  a multiple choice "
                           "answer. They are used in scenario tests. See help."),
            QStringLiteral("Defined Scenario &Questions")};
}

} // namespace

QuestionListWindow::QuestionListWindow(store::GroupSession& session,
                                       const store::ProgramValues& values, QWidget* parent)
    : QDialog(parent, Qt::Window), m_values(values), m_session(session), m_query(session.ADOQuery1),
      m_command(session.ADOCommand1), m_sort_order(authoring::default_question_order) {
    setObjectName(QStringLiteral("frmKeys"));
    setMinimumSize(470, 300);
    resize(560, 420);
    build_controls();
}

void QuestionListWindow::build_controls() {
    using platform::make_button;
    lblHeading = new QLabel(this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setWordWrap(true);
    lblHeading->setTextFormat(Qt::PlainText);

    grpCustom = new QGroupBox(this);
    grpCustom->setObjectName(QStringLiteral("grpCustom"));
    grdCustom = platform::make_row_grid(
        grpCustom, "grdCustom",
        QStringLiteral("Select a question from the list. Right click to sort"));
    authoring::setup_question_grid(*grdCustom);
    grdCustom->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QuestionSortMenu(grdCustom);
    auto* frame = new QVBoxLayout(grpCustom);
    frame->addWidget(grdCustom);

    btnNew = make_button(this, "btnNew", QStringLiteral("&New"),
                         QStringLiteral("Create a new question"));
    btnModify = make_button(this, "btnModify", QStringLiteral("&Modify"),
                            QStringLiteral("Modify the selected question"));
    btnDelete = make_button(this, "btnDelete", QStringLiteral("&Delete"),
                            QStringLiteral("Delete the selected question"));
    btnHelp = make_button(this, "btnHelp", QStringLiteral("&Help"),
                          QStringLiteral("Get help on this screen"));
    btnCancel = make_button(this, "btnCancel", QStringLiteral("&Cancel"),
                            QStringLiteral("Close this window"));
    platform::SkinPictures::ask({{btnNew, platform::SkinPicture::New},
                                 {btnModify, platform::SkinPicture::Modify},
                                 {btnDelete, platform::SkinPicture::Delete},
                                 {btnCancel, platform::SkinPicture::Cancel},
                                 {btnHelp, platform::SkinPicture::Help}});
    btnNew->setDefault(true);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnNew, btnModify, btnDelete})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    layout->addWidget(grpCustom, 1);
    layout->addLayout(buttons);

    connect(btnNew, &QPushButton::clicked, this, &QuestionListWindow::btnNewClick);
    connect(btnModify, &QPushButton::clicked, this, &QuestionListWindow::btnModifyClick);
    connect(btnDelete, &QPushButton::clicked, this, &QuestionListWindow::btnDeleteClick);
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { platform::show_help(m_values.program_folder, m_help_context); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(grdCustom, &QTableWidget::cellDoubleClicked, this,
            &QuestionListWindow::grdCustomDblClick);
    connect(grdCustom, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1->popup(grdCustom->viewport()->mapToGlobal(at));
    });
    connect(PopupMenu1, &QuestionSortMenu::orderChosen, this, &QuestionListWindow::sort_by);
}

void QuestionListWindow::apply_mode_texts() {
    const ModeTexts texts = mode_texts(m_mode);
    authoring::set_question_grid_headings(*grdCustom, m_mode);
    lblHeading->setText(texts.heading);
    grpCustom->setTitle(texts.frame);
    PopupMenu1->set_items(authoring::question_list_sort_items(m_mode));
    m_help_context = texts.help_context;
    setWindowTitle(texts.caption);
}

void QuestionListWindow::refill() {
    const int count = authoring::fill_question_grid(*grdCustom, m_query, m_mode, m_sort_order);
    btnModify->setEnabled(count > 0);
    btnDelete->setEnabled(count > 0);
    emit questionsChanged(count);
}

void QuestionListWindow::show_list() {
    apply_mode_texts();
    refill();
}

void QuestionListWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        show_list();
}

void QuestionListWindow::keyPressEvent(QKeyEvent* event) {
    // Escape deletes here (after the confirmation) rather than closing the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btnDelete->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

authoring::QuestionRow QuestionListWindow::selected_row() const {
    return authoring::question_row(*grdCustom, qMax(0, grdCustom->currentRow()));
}

void QuestionListWindow::btnNewClick() {
    emit newRequested(m_mode);
    refill();
}

void QuestionListWindow::btnModifyClick() {
    emit modifyRequested(m_mode, selected_row());
    refill();
}

void QuestionListWindow::grdCustomDblClick() {
    if (btnModify->isEnabled())
        btnModifyClick();
}

void QuestionListWindow::btnDeleteClick() {
    const authoring::QuestionRow row = selected_row();
    if (row.id.isEmpty())
        return;
    const int answer = platform::Dialogs::message(
        this, QStringLiteral("Confirm Delete"),
        QStringLiteral("Are you sure you want to delete \"") + row.name +
            QStringLiteral("\"?\n\nYou should read help first!"),
        platform::MsgIcon::Warning, platform::Yes | platform::No, platform::No);
    if (answer != platform::Yes)
        return;
    // Not guarded: a failure goes to the general error report and the list stays.
    if (!m_command.execute_unguarded(
            authoring::question_delete_statement(m_mode, row.id.toLongLong()))) {
        m_session.report_engine_error(QStringLiteral("The question \"") + row.name +
                                      QStringLiteral("\" could not be deleted."));
        return;
    }
    show_list();
}

void QuestionListWindow::sort_by(const QString& order) {
    m_sort_order = order;
    refill();
}

void QuestionListWindow::done(int result) {
    const bool was_visible = isVisible();
    m_query.close();
    QDialog::done(result);
    if (was_visible)
        emit closed();
}
