/*
 * Modal dialog for creating or changing a custom key question: its name, key combination, category
 * and subcategory. Callers choose new or modify mode with set_new or set_modify before showing it,
 * and each non-spontaneous show fills the fields from that choice. btnKeys asks for a key capture
 * through captureRequested, and set_combination records a combination together with whether it can
 * be trained. Save runs four checks in a chain and writes through the catalogue only when all of
 * them pass; done emits closed however the dialog ends.
 */
#include "authoring/CustomKeyEditor.h"

#include "authoring/KeyEditRules.h"
#include "authoring/QuestionChecks.h"
#include "keys/DesktopKeys.h"
#include "keys/KeyCapture.h"
#include "platform/DefaultButton.h"
#include "platform/Dialogs.h"
#include "platform/HelpViewer.h"
#include "platform/SkinPictures.h"
#include "platform/Widgets.h"
#include "store/GroupSession.h"
#include "store/ProgramValues.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

using authoring::no_combination_caption;
using platform::Dialogs;
using platform::MsgIcon;

namespace {
constexpr int help_context = 5300;

// The list cannot be edited, so entries come only from the loaded lists or from the New buttons.
QComboBox* choose_only_list(QWidget* parent, const char* name, const QString& hint) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setEditable(false);
    list->setMaxVisibleItems(15);
    list->setToolTip(hint);
    list->setMinimumWidth(180);
    return list;
}

QLabel* caption_label(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}
} // namespace

// The window stays on top and shows only a title and a close button; the combination starts as the
// no-combination caption until fill_on_showing sets it.
CustomKeyEditor::CustomKeyEditor(store::GroupSession& session, const store::ProgramValues& values,
                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_values(values), m_catalogue(session.catalogue()), m_combination(no_combination_caption) {
    setObjectName(QStringLiteral("frmKeyedit"));
    setWindowTitle(QStringLiteral("Custom Key Modification"));
    setModal(true);
    build_controls();
}

void CustomKeyEditor::build_controls() {
    using platform::make_button;
    lblId = new QLabel(QStringLiteral("ID:"), this);
    lblId->setObjectName(QStringLiteral("lblId"));
    lblIDval = new QLabel(QStringLiteral("To be defined"), this);
    lblIDval->setObjectName(QStringLiteral("lblIDval"));
    txtDisplay = new QLineEdit(this);
    txtDisplay->setObjectName(QStringLiteral("txtDisplay"));
    txtDisplay->setToolTip(QStringLiteral("This is the text the user sees during tests"));
    btnKeys = make_button(this, "btnKeys", no_combination_caption,
                          QStringLiteral("Keys that must be pressed during test"));
    btnClear = make_button(this, "btnClear", QStringLiteral("Clear"),
                           QStringLiteral("Clear the Key Combination. Sets it to \"None\""));
    cmbCategory =
        choose_only_list(this, "cmbCategory", QStringLiteral("Choose a category from the list"));
    btnCategory = make_button(this, "btnCategory", QStringLiteral("New"),
                              QStringLiteral("Create a new category"));
    cmbType = choose_only_list(this, "cmbType", QStringLiteral("Choose a Type from the list"));
    btnSubcategory = make_button(this, "btnSubcategory", QStringLiteral("New"),
                                 QStringLiteral("Create a new Subcategory"));
    btnSave = make_button(this, "btnSave", QStringLiteral("&Save"),
                          QStringLiteral("Save all changes and close window"));
    btnCancel = make_button(this, "btnCancel", QStringLiteral("&Cancel"),
                            QStringLiteral("Close this window. No changes will be saved."));
    btnHelp = make_button(this, "btnHelp", QStringLiteral("&Help"),
                          QStringLiteral("Get help on this screen"));
    platform::SkinPictures::ask({{btnSave, platform::SkinPicture::Save},
                                 {btnCancel, platform::SkinPicture::Cancel},
                                 {btnHelp, platform::SkinPicture::Help}});
    // Save is the default button of this dialog.
    platform::DefaultButton::install(this, btnSave);

    auto* fields = new QGridLayout;
    fields->addWidget(lblId, 0, 0);
    fields->addWidget(lblIDval, 0, 1);
    fields->addWidget(caption_label(this, QStringLiteral("Custom Key Name:"), txtDisplay), 1, 0);
    fields->addWidget(txtDisplay, 1, 1, 1, 2);
    fields->addWidget(caption_label(this, QStringLiteral("Key Combination:"), btnKeys), 2, 0);
    fields->addWidget(btnKeys, 2, 1);
    fields->addWidget(btnClear, 2, 2);
    fields->addWidget(caption_label(this, QStringLiteral("Category:"), cmbCategory), 3, 0);
    fields->addWidget(cmbCategory, 3, 1);
    fields->addWidget(btnCategory, 3, 2);
    fields->addWidget(caption_label(this, QStringLiteral("Subcategory:"), cmbType), 4, 0);
    fields->addWidget(cmbType, 4, 1);
    fields->addWidget(btnSubcategory, 4, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // The fixed size constraint makes the dialog take the size of its contents, so it cannot be
    // resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnKeys, &QPushButton::clicked, this, &CustomKeyEditor::btnKeysClick);
    connect(btnClear, &QPushButton::clicked, this,
            [this] { set_combination(no_combination_caption, true); });
    connect(btnCategory, &QPushButton::clicked, this, [this] {
        authoring::new_category(this, *cmbCategory, authoring::CategoryList::Category);
    });
    connect(btnSubcategory, &QPushButton::clicked, this, [this] {
        authoring::new_category(this, *cmbType, authoring::CategoryList::Subcategory);
    });
    connect(btnSave, &QPushButton::clicked, this, &CustomKeyEditor::btnSaveClick);
    // Cancel rejects, and done still emits closed.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { platform::show_help(m_values.program_folder, help_context); });
}

void CustomKeyEditor::set_new() {
    // Clearing the row leaves nothing stale for fill_on_showing to show.
    m_modify = false;
    m_row = {};
}

void CustomKeyEditor::set_modify(const authoring::QuestionRow& row) {
    m_modify = true;
    m_row = row;
}

void CustomKeyEditor::show_combination(const QString& combination) {
    // m_combination keeps the raw text; only the caption is escaped, so "Ctrl+&" is shown as
    // "Ctrl+&&" and the button displays one literal ampersand.
    m_combination = combination;
    // A caption would take "&" as a mnemonic.
    btnKeys->setText(QString(combination).replace('&', QStringLiteral("&&")));
}

void CustomKeyEditor::set_combination(const QString& combination, bool trainable) {
    show_combination(combination);
    m_capture_trainable = trainable;
}

void CustomKeyEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events, sent when the window system shows the window again, are skipped so
    // that fields are not reset in the middle of an edit.
    if (event->spontaneous())
        return;
    fill_on_showing();
    // The dialog is centred on the available area of its own screen.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void CustomKeyEditor::fill_on_showing() {
    // The lists are loaded before select_entry, so a stored category or type can be found in them.
    authoring::load_category_lists(m_catalogue, authoring::ListMode::CustomKeys, *cmbCategory,
                                   *cmbType);
    // Trainable is reset on each showing, and the ID labels are visible only when modifying.
    m_capture_trainable = true;
    lblId->setVisible(m_modify);
    lblIDval->setVisible(m_modify);
    if (m_modify) {
        lblIDval->setText(m_row.id);
        txtDisplay->setText(m_row.name);
        show_combination(authoring::combination_caption(m_row.keys));
        authoring::select_entry(*cmbCategory, m_row.category);
        authoring::select_entry(*cmbType, m_row.type);
    } else {
        lblIDval->setText(QStringLiteral("To be defined"));
        txtDisplay->clear();
        show_combination(no_combination_caption);
    }
    // The name as it is when the dialog opens is kept, so name_accepted can compare against it.
    m_opening_name = txtDisplay->text();
    txtDisplay->setFocus();
}

void CustomKeyEditor::btnKeysClick() {
    // With no combination yet, capture gets KeyCapture::no_selection instead of the caption text.
    emit captureRequested(m_combination == no_combination_caption ? keys::KeyCapture::no_selection()
                                                                  : m_combination);
}

bool CustomKeyEditor::required_fields_present() {
    const authoring::RequiredFieldsReport report = authoring::required_fields_report(
        txtDisplay->text(), cmbCategory->currentText(), cmbType->currentText());
    // An empty report text means every required field is present; otherwise the missing field gets
    // focus before the message appears.
    if (report.text.isEmpty())
        return true;
    switch (report.focus) {
    case authoring::MissingField::Name:
        txtDisplay->setFocus();
        break;
    case authoring::MissingField::Category:
        cmbCategory->setFocus();
        break;
    case authoring::MissingField::Subcategory:
        cmbType->setFocus();
        break;
    case authoring::MissingField::None:
        break;
    }
    Dialogs::message(this, QStringLiteral("Please Correct Entries"), report.text, MsgIcon::Error,
                     platform::Ok);
    return false;
}

// Refused, the combination is the field at fault.
bool CustomKeyEditor::combination_accepted() {
    if (combination_confirmed())
        return true;
    btnKeys->setFocus();
    return false;
}

bool CustomKeyEditor::combination_confirmed() {
    // Modifiers alone, or a key without a name, are no combination a test can ask.
    if (m_combination == no_combination_caption || !authoring::names_a_key(m_combination)) {
        const int answer = Dialogs::message(
            this, QStringLiteral("No Key Combination Selected"),
            QStringLiteral("You have not specified a key combination for this question.\n"
                           "Without a key combination this question will not be available for "
                           "testing.\nYou can save the question and adjust this later.\nSee help "
                           "for more info and why you might save the question.\n\nDo you want to "
                           "save this question now?"),
            MsgIcon::Warning, platform::Yes | platform::No);
        if (answer != platform::Yes)
            return false;
        // On Yes, none_value replaces the caption, so that value is saved rather than the caption
        // text.
        show_combination(authoring::none_value);
        return true;
    }
    // A trainable combination that the desktop does not keep is accepted without a question; in
    // all other cases the user must answer Yes to continue.
    if (m_capture_trainable && !keys::desktop_keeps(m_combination))
        return true;
    return Dialogs::message(this, QStringLiteral("Combination Not Available Here"),
                            QStringLiteral("The desktop of this computer takes \"") +
                                m_combination +
                                QStringLiteral("\" for itself, so this combination cannot be "
                                               "trained on this computer.\n\nDo you want to "
                                               "save this question anyway?"),
                            MsgIcon::Warning, platform::Yes | platform::No) == platform::Yes;
}

bool CustomKeyEditor::name_accepted() {
    const QString name = txtDisplay->text();
    const authoring::NameChange change = authoring::check_question_name(
        m_catalogue, this, authoring::ListMode::CustomKeys, name, m_opening_name);
    // Save As New turns modify mode off, so write inserts a new question and leaves the opened one
    // as it was.
    if (change == authoring::NameChange::SaveAsNew)
        m_modify = false;
    if (change == authoring::NameChange::Refused) {
        txtDisplay->setFocus();
        // The refused name is selected so that it can be typed over.
        txtDisplay->selectAll();
    }
    return change != authoring::NameChange::Refused;
}

bool CustomKeyEditor::write() {
    // The row is built from the fields as they are shown, using the raw combination rather than
    // the escaped caption; m_modify chooses between changing and adding.
    const authoring::QuestionRow row{lblIDval->text(), txtDisplay->text(), m_combination,
                                     cmbCategory->currentText(), cmbType->currentText()};
    return bool(m_catalogue.save_custom_key(row, m_modify));
}

void CustomKeyEditor::done(int result) {
    // closed follows every accept and every reject, after QDialog::done has ended the dialog.
    QDialog::done(result);
    emit closed();
}

void CustomKeyEditor::btnSaveClick() {
    // && stops at the first check that fails, so later checks and their prompts do not run; a
    // failed write leaves the dialog open.
    if (required_fields_present() && combination_accepted() && name_accepted() && write())
        accept();
}
