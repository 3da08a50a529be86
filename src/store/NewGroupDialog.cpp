/*
 * Runs the new-group window. Each time the window is shown, it rebuilds the template list and
 * clears the name. A typing filter keeps the name field to permitted keys. On Create, the name is
 * checked by the NewGroupRules functions, and the chosen group or Blank folder is copied under the
 * new name. The window then announces the group and closes. Any refusal shows an error and keeps
 * the window open, with focus on the field that needs changing.
 */
#include "store/NewGroupDialog.h"

#include "platform/Dialogs.h"
#include "platform/FileOps.h"
#include "platform/HelpViewer.h"
#include "platform/KeyFilter.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "platform/SkinPictures.h"
#include "platform/Widgets.h"
#include "store/GroupFolders.h"
#include "store/GroupMessages.h"
#include "store/NewGroupRules.h"
#include "store/ProgramValues.h"

#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The list shows this label for the Blank folder. check_new_group_name reserves the same label, so
// no group can take it, and btnCreateClick maps it back to the folder "Blank".
const QString blank_template = QStringLiteral("Blank Template");

} // namespace

NewGroupDialog::NewGroupDialog(const store::ProgramValues& values, QWidget* parent)
    : QDialog(parent), m_values(values) {
    setObjectName(QStringLiteral("frmDatasource"));
    setWindowTitle(QStringLiteral("New Test Group"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed border: nothing squeezes
    auto* intro = new QLabel(
        QStringLiteral("Test Groups allow you organize your tests. The most common use is to "
                       "create a group for each software/game/class. See help for more info."),
        this);
    intro->setObjectName(QStringLiteral("Label1"));
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* frame = new QGroupBox(QStringLiteral("New Test Group"), this);
    frame->setObjectName(QStringLiteral("GroupBox3"));
    auto* form = new QFormLayout(frame);
    txtCategory = new QLineEdit(frame);
    txtCategory->setObjectName(QStringLiteral("txtCategory"));
    // The length limit also cuts pasted text, which the key filter does not see.
    txtCategory->setMaxLength(50);
    txtCategory->setToolTip(
        QStringLiteral("Enter a name for your new group. No special characters."));
    // Sends the field's key presses through eventFilter before the field gets them.
    txtCategory->installEventFilter(this);
    cmbNew = new QComboBox(frame);
    cmbNew->setObjectName(QStringLiteral("cmbNew"));
    cmbNew->setToolTip(QStringLiteral("Choose a group to use as a template for this group"));
    auto* name_label = new QLabel(QStringLiteral("&Group name"), frame);
    name_label->setObjectName(QStringLiteral("Label2"));
    name_label->setBuddy(txtCategory);
    auto* template_label = new QLabel(QStringLiteral("Create &using"), frame);
    template_label->setObjectName(QStringLiteral("Label8"));
    template_label->setBuddy(cmbNew);
    form->addRow(name_label, txtCategory);
    form->addRow(template_label, cmbNew);
    layout->addWidget(frame);

    // Enter presses the focused button; in the name field or the list, Create.
    btnCheckweb =
        platform::make_button(this, "btnCheckweb", QStringLiteral("Check &Web for New Groups"),
                              QStringLiteral("Check our website for additional groups"));
    btnCreate = platform::make_button(this, "btnCreate", QStringLiteral(" &Create Group"),
                                      QStringLiteral("Create the new test group"));
    // As the default button, Create gets Enter pressed in the name field or the list.
    btnCreate->setDefault(true);
    btnHelp = platform::make_button(this, "btnHelp", QStringLiteral("&Help"),
                                    QStringLiteral("Get help on this screen"));
    btnCancel =
        platform::make_button(this, "btnCancel", QStringLiteral("&Cancel"),
                              QStringLiteral("Cancel creating test group and close window"));
    platform::SkinPictures::ask({{btnCreate, platform::SkinPicture::Save},
                                 {btnCheckweb, platform::SkinPicture::Web},
                                 {btnCancel, platform::SkinPicture::Cancel},
                                 {btnHelp, platform::SkinPicture::Help}});
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnCheckweb, btnCreate, btnHelp, btnCancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(btnCheckweb, &QPushButton::clicked, this,
            [this] { platform::shell_open(this, m_values.web_base + QStringLiteral("groups/")); });
    connect(btnCreate, &QPushButton::clicked, this, &NewGroupDialog::btnCreateClick);
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { platform::show_help(m_values.program_folder, 1030); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // finished fires for accept and for reject alike, so closed covers every way the window ends.
    connect(this, &QDialog::finished, this, &NewGroupDialog::closed);
}

void NewGroupDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Only a show started by the program resets the form, so restoring the window keeps
    // a name already typed.
    if (!event->spontaneous())
        FormActivate();
}

void NewGroupDialog::FormActivate() {
    // The list is m_groups as last given to set_groups, plus the Blank label. It is sorted without
    // regard to case, so the Blank label falls among the groups.
    QStringList templates = m_groups;
    templates << blank_template;
    templates.sort(Qt::CaseInsensitive);
    cmbNew->clear();
    cmbNew->addItems(templates);
    // No entry is selected, so the user must choose one; btnCreateClick refuses when none is
    // chosen.
    cmbNew->setCurrentIndex(-1);
    txtCategory->clear();
    txtCategory->setFocus();
}

bool NewGroupDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtCategory && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int vk = platform::virtual_key(platform::facts_of(*key));
        // Enter still reaches the default button and Escape the window; shortcuts such
        // as paste pass.
        const bool passes = store::group_name_key_allowed(vk) || vk == 13 || vk == 27 ||
                            key->modifiers().testFlag(Qt::ControlModifier) || key->text().isEmpty();
        // Returning true swallows the key. A printable key that group_name_key_allowed rejects is
        // dropped unless Ctrl is held, and keys without text always pass.
        return !passes;
    }
    return QDialog::eventFilter(watched, event);
}

void NewGroupDialog::refuse(const QString& message, bool focus_template) {
    platform::Dialogs::message(this, QStringLiteral("Error"), message, platform::MsgIcon::Error,
                               platform::Ok);
    if (focus_template) {
        cmbNew->setFocus();
        return;
    }
    txtCategory->setFocus();
    // Selecting the whole name lets the next typing replace it.
    txtCategory->selectAll();
}

void NewGroupDialog::btnCreateClick() {
    QString name = txtCategory->text().trimmed();
    // Writes the trimmed name back, so the field shows exactly what is checked and used.
    txtCategory->setText(name);
    // Collects every list entry, the Blank label included, so the duplicate check compares against
    // all groups offered.
    QStringList templates;
    for (int i = 0; i < cmbNew->count(); ++i)
        templates << cmbNew->itemText(i);
    if (const auto problem =
            store::check_new_group_name(name, templates, cmbNew->currentIndex() >= 0)) {
        refuse(problem->message, problem->focus_template);
        return;
    }
    // For example, "maths" becomes the folder "Maths", and the field is updated to match.
    name = store::group_folder_name(name);
    txtCategory->setText(name);
    const bool from_blank = cmbNew->currentText() == blank_template;
    const QString source = from_blank ? QStringLiteral("Blank") : cmbNew->currentText();
    const QString target = m_values.program_folder + name;
    // On failure, copy_template has already shown the reason, and the window stays open.
    if (!copy_template(source, name))
        return;
    const QString copied_description =
        platform::resolve_path(target, QStringLiteral("describe.txt"));
    // A description copied from the template is moved out of the new group with recycle_file.
    if (QFile::exists(copied_description))
        platform::recycle_file(copied_description);
    const QString blank_notice =
        platform::resolve_path(m_values.program_folder, QStringLiteral("Blank/describe.txt"));
    // The Blank template's own notice is offered only when Blank was the source and the notice
    // exists.
    if (from_blank && QFile::exists(blank_notice))
        emit noticeRequested(
            {blank_notice, QStringLiteral("Using Blank Template"),
             QStringLiteral("Here is important information when using the blank template. We "
                            "recommend reading at least once."),
             true});
    // Emitted before accept, so listeners get the name before closed fires.
    emit groupCreated(name);
    accept();
}

// The group appears whole or not at all, and never merges into a folder another Brevik
// made under the same name meanwhile; a failure says why and changes nothing.
bool NewGroupDialog::copy_template(const QString& source, const QString& name) {
    const platform::Result copied = store::copy_group(m_values.program_folder, source, name);
    if (copied)
        return true;
    // The platform's reason is the detail, and the focus goes back to the name field.
    refuse(store::group_not_created_message(name, copied.error).text, false);
    return false;
}
