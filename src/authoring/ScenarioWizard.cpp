/*
 * Runs a modal, page-by-page dialog that builds one scenario question or changes a stored one, and
 * hands it to the group catalogue. The constructor creates every page as a group box in the same
 * rectangle and wires the buttons. Each show made by the program then clears or refills the
 * entries from a stored row, unless the window is coming back from a preview. m_page indexes eight
 * steps, and step 4 is either the custom key page or the multiple choice page, depending on the
 * answer kind. btnSaveClick checks the current step before moving on, passing the category step
 * reveals Save, and Save checks the name, builds the stored entries and emits saved().
 */
#include "authoring/ScenarioWizard.h"

#include "authoring/LimitedTextEdit.h"
#include "authoring/QuestionChecks.h"
#include "authoring/QuestionRow.h"
#include "platform/DefaultButton.h"
#include "platform/Dialogs.h"
#include "platform/HelpViewer.h"
#include "platform/SkinPictures.h"
#include "platform/Widgets.h"
#include "run/PictureBox.h"
#include "run/PictureLoader.h"
#include "store/GroupFolders.h"
#include "store/GroupSession.h"
#include "store/ProgramValues.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

using authoring::choice_count;
using authoring::Choices;
using authoring::ScenarioEntries;
using platform::Dialogs;
using platform::MsgIcon;

namespace {
// Passed to platform::show_help for, in order, the Help button, the picture help link and the
// category help link.
constexpr int help_context = 5100;
constexpr int picture_help_context = 400;
constexpr int category_help_context = 6;
// Index of the name step, the last entry of the eight-step table in show_current_page (steps 0 to
// 7); on it the step button reads Preview and Enter goes to Save.
constexpr int last_page = 7;
// Maximum characters in the situation text, matching the limit stated on its page.
constexpr int scenario_limit = 255;
// Restored on every step but the last, where the same button reads Preview.
const QString next_caption = QStringLiteral("Next  >");

QLabel* text_label(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// The href is only a target so that the label shows a link; a click emits linkActivated, which
// connect_controls routes to help. The text is escaped so any markup in it shows literally.
QLabel* link_label(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(
        QStringLiteral("<a href=\"#\">") + text.toHtmlEscaped() + QStringLiteral("</a>"), parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QLineEdit* line_edit(QWidget* parent, const char* name, int limit) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(limit);
    return e;
}

// Not editable, so with no current item currentText is empty, which category_page_passes tests.
QComboBox* choose_only_list(QWidget* parent, const char* name, int rows) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setEditable(false);
    list->setMaxVisibleItems(rows);
    return list;
}

// Used after a rejected entry so that the next keystroke replaces the whole text.
void focus_selected(QLineEdit* edit) {
    edit->setFocus();
    edit->selectAll();
}
} // namespace

// Keeps references to the program values and to the session's catalogue, so both must outlive the
// dialog. The fixed 495 by 436 size fits the 380-high page area starting at y 8 and the button row
// at y 398. Step 0 is shown at once, but entries are filled only when the dialog is shown.
ScenarioWizard::ScenarioWizard(store::GroupSession& session, const store::ProgramValues& values,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_values(values), m_catalogue(session.catalogue()) {
    setObjectName(QStringLiteral("frmScenedit"));
    setWindowTitle(QStringLiteral("Scenario Question Configuration"));
    setModal(true);
    setFixedSize(495, 436);
    build_controls();
    connect_controls();
    show_current_page();
}

// Every page shares one rectangle; show_current_page keeps exactly one visible, so they never
// overlap on screen. build_pages fills the vertical layout each page gets here.
QGroupBox* ScenarioWizard::make_page(const char* name, const QString& caption) {
    auto* page = new QGroupBox(caption, this);
    page->setObjectName(QLatin1String(name));
    page->setGeometry(4, 8, 487, 380);
    new QVBoxLayout(page);
    return page;
}

// All nine pages, both answer pages included, so show_current_page can hide whichever one is not
// chosen.
QList<QGroupBox*> ScenarioWizard::pages() const {
    return {grpIntro,    grpPicture, grpScenario, grpAnsweroption, grpBest,
            grpMultiple, grpReason,  grpCategory, grpName};
}

void ScenarioWizard::build_controls() {
    build_pages();
    build_buttons();
}

void ScenarioWizard::build_pages() {
    grpIntro = make_page("grpIntro", QStringLiteral("Scenario Question Wizard"));
    auto* intro = grpIntro->layout();
    intro->addWidget(text_label(
        grpIntro, QStringLiteral("A scenario question describes a situation, optionally with a "
                                 "picture, and asks for the best response: either the key "
                                 "combination of one custom key or the best of three to five "
                                 "choices.")));
    intro->addWidget(text_label(
        grpIntro, QStringLiteral("If a user responds incorrectly twice the \"Best\" answer is "
                                 "displayed with a reason why. The user can then learn from "
                                 "their mistakes.")));
    intro->addWidget(text_label(grpIntro, QStringLiteral("Press Next to begin.")));
    static_cast<QVBoxLayout*>(intro)->addStretch();

    grpPicture = make_page("grpPicture", QStringLiteral("The &Picture"));
    imgPicture = new PictureBox(grpPicture);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    btnPicture =
        platform::make_button(grpPicture, "btnPicture", QStringLiteral("Select the Picture"),
                              QStringLiteral("Click here to change the picture"));
    Label42 = link_label(grpPicture, "Label42", QStringLiteral("See help on pictures"));
    auto* picture = static_cast<QVBoxLayout*>(grpPicture->layout());
    picture->addWidget(imgPicture, 1);
    picture->addWidget(
        text_label(grpPicture, QStringLiteral("We recommend you use  JPEG pictures.")));
    picture->addWidget(btnPicture, 0, Qt::AlignHCenter);
    picture->addWidget(Label42);

    grpScenario = make_page("grpScenario", QStringLiteral("The Situation"));
    // Limited to scenario_limit characters; Tab moves focus instead of inserting a tab, and the
    // event filter installed here swallows Enter.
    txtScenario = new LimitedTextEdit(scenario_limit, grpScenario);
    txtScenario->setObjectName(QStringLiteral("txtScenario"));
    txtScenario->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtScenario->setTabChangesFocus(true);
    txtScenario->installEventFilter(this);
    grpScenario->layout()->addWidget(
        text_label(grpScenario, QStringLiteral("Describe the situation the user has to judge.")));
    grpScenario->layout()->addWidget(txtScenario);
    grpScenario->layout()->addWidget(text_label(
        grpScenario, QStringLiteral("There is a limit of 255 characters for the description.")));

    grpAnsweroption = make_page("grpAnsweroption", QStringLiteral("Answer Options"));
    radSpecific = new QRadioButton(QStringLiteral("Specific Key Answer"), grpAnsweroption);
    radSpecific->setObjectName(QStringLiteral("radSpecific"));
    radMultiple = new QRadioButton(QStringLiteral("Multiple Choice Answer"), grpAnsweroption);
    radMultiple->setObjectName(QStringLiteral("radMultiple"));
    // The group keeps the two kinds exclusive; reset_entries lifts that briefly so it can clear
    // both.
    m_answer_kind = new QButtonGroup(this);
    m_answer_kind->addButton(radSpecific);
    m_answer_kind->addButton(radMultiple);
    auto* kinds = static_cast<QVBoxLayout*>(grpAnsweroption->layout());
    kinds->addWidget(
        text_label(grpAnsweroption, QStringLiteral("How does the user answer this question?")));
    kinds->addWidget(radSpecific);
    kinds->addWidget(radMultiple);
    kinds->addStretch();

    grpBest = make_page("grpBest", QStringLiteral("&Best Custom Key"));
    // Lists the custom key names filled in by load_custom_key_list; picking one moves straight to
    // the next step.
    cmbChoices = choose_only_list(grpBest, "cmbChoices", 16);
    btnKeys = platform::make_button(grpBest, "btnKeys", QStringLiteral("New Custom Key"));
    auto* best = static_cast<QVBoxLayout*>(grpBest->layout());
    best->addWidget(cmbChoices);
    best->addWidget(text_label(
        grpBest, QStringLiteral("If the custom key is not listed you can add a key here.")));
    best->addWidget(btnKeys, 0, Qt::AlignLeft);
    best->addStretch();

    grpMultiple = make_page("grpMultiple", QStringLiteral("Multiple Choice Answer"));
    auto* multiple = static_cast<QVBoxLayout*>(grpMultiple->layout());
    // The first choice is the best answer and is shown in bold. Every field is limited to 50
    // characters and named txtChoice1 upward.
    for (int i = 0; i < choice_count; ++i) {
        auto* caption = new QLabel(
            i == 0 ? QStringLiteral("Best Choice:") : QStringLiteral("Wrong Choice:"), grpMultiple);
        if (i == 0) {
            QFont bold = caption->font();
            bold.setBold(true);
            caption->setFont(bold);
        }
        txtChoice[i] =
            line_edit(grpMultiple, qPrintable(QStringLiteral("txtChoice%1").arg(i + 1)), 50);
        multiple->addWidget(caption);
        multiple->addWidget(txtChoice[i]);
    }
    multiple->addWidget(text_label(
        grpMultiple, QStringLiteral("The first 3 choices must be entered to continue.")));
    multiple->addWidget(text_label(
        grpMultiple, QStringLiteral("The first entry is the \"Best\" answer. Don't worry, we "
                                    "automatically randomize the answer order in every test.")));

    grpReason = make_page("grpReason", QStringLiteral("Reason"));
    txtReason = line_edit(grpReason, "txtReason", 100);
    auto* reason = static_cast<QVBoxLayout*>(grpReason->layout());
    reason->addWidget(text_label(
        grpReason,
        QStringLiteral("Why is the answer you chose in the last step the \"best\" answer?")));
    reason->addWidget(txtReason);
    reason->addWidget(
        text_label(grpReason, QStringLiteral("In a test it is shown after two wrong answers as "
                                             "\"Answer - Reason\".")));
    reason->addStretch();

    grpCategory = make_page("grpCategory", QStringLiteral("Category and Subcategory"));
    cmbCategory = choose_only_list(grpCategory, "cmbCategory", 15);
    cmbType = choose_only_list(grpCategory, "cmbType", 15);
    btnCategory = platform::make_button(grpCategory, "btnCategory", QStringLiteral("New Category"));
    btnSubcategory =
        platform::make_button(grpCategory, "btnSubcategory", QStringLiteral("New Subcategory"));
    lblMorehelp = link_label(grpCategory, "lblMorehelp",
                             QStringLiteral("Click here for more help on Category/Subcategory"));
    auto* category = static_cast<QVBoxLayout*>(grpCategory->layout());
    category->addWidget(new QLabel(QStringLiteral("Category:"), grpCategory));
    category->addWidget(cmbCategory);
    category->addWidget(btnCategory, 0, Qt::AlignLeft);
    category->addWidget(new QLabel(QStringLiteral("Subcategory:"), grpCategory));
    category->addWidget(cmbType);
    category->addWidget(btnSubcategory, 0, Qt::AlignLeft);
    category->addWidget(lblMorehelp);
    category->addStretch();
    // Tab goes down the page as it reads.
    setTabOrder(cmbCategory, btnCategory);
    setTabOrder(btnCategory, cmbType);
    setTabOrder(cmbType, btnSubcategory);

    grpName = make_page("grpName", QStringLiteral("Question Name"));
    txtName = line_edit(grpName, "txtName", 100);
    auto* name = static_cast<QVBoxLayout*>(grpName->layout());
    name->addWidget(text_label(grpName, QStringLiteral("The name of the question:")));
    name->addWidget(txtName);
    name->addWidget(text_label(
        grpName, QStringLiteral("The name is always checked to ensure there are no duplicates.")));
    name->addStretch();
}

void ScenarioWizard::build_buttons() {
    using platform::make_button;
    btnHelp = make_button(this, "btnHelp", QStringLiteral("&Help"),
                          QStringLiteral("Get help on this screen"));
    btnBack = make_button(this, "btnBack", QStringLiteral("<  Back"));
    btnSave = make_button(this, "btnSave", QStringLiteral("&Next  >"));
    btnFinish = make_button(this, "btnFinish", QStringLiteral("Save"));
    btnCancel = make_button(this, "btnCancel", QStringLiteral("&Cancel"));
    platform::SkinPictures::ask({{btnFinish, platform::SkinPicture::Save},
                                 {btnCancel, platform::SkinPicture::Cancel},
                                 {btnHelp, platform::SkinPicture::Help}});
    // Save appears only after the category step passes, and btnBackClick hides it again.
    btnFinish->hide();
    const int top = 398;
    btnHelp->setGeometry(4, top, 70, 28);
    btnBack->setGeometry(160, top, 80, 28);
    btnSave->setGeometry(244, top, 80, 28);
    btnFinish->setGeometry(328, top, 70, 28);
    btnCancel->setGeometry(410, top, 80, 28);
    // The returned object steers Enter to one button; show_current_page retargets it on every
    // step.
    m_enter = platform::DefaultButton::install(this, btnSave);
}

void ScenarioWizard::connect_controls() {
    connect(btnSave, &QPushButton::clicked, this, &ScenarioWizard::btnSaveClick);
    // Choosing the answer kind moves on at once.
    connect(radSpecific, &QRadioButton::clicked, this, &ScenarioWizard::btnSaveClick);
    connect(radMultiple, &QRadioButton::clicked, this, &ScenarioWizard::btnSaveClick);
    connect(btnBack, &QPushButton::clicked, this, &ScenarioWizard::btnBackClick);
    connect(btnFinish, &QPushButton::clicked, this, &ScenarioWizard::btnFinishClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPicture, &QPushButton::clicked, this, &ScenarioWizard::grpPictureClick);
    // Picking a key skips answer_page_passes. That check would pass anyway, because an activated
    // item leaves a current index of at least 0.
    connect(cmbChoices, &QComboBox::activated, this, [this] { step_forward(); });
    connect(btnKeys, &QPushButton::clicked, this, &ScenarioWizard::btnKeysClick);
    connect(btnCategory, &QPushButton::clicked, this, [this] {
        authoring::new_category(this, *cmbCategory, authoring::CategoryList::Category);
    });
    connect(btnSubcategory, &QPushButton::clicked, this, [this] {
        authoring::new_category(this, *cmbType, authoring::CategoryList::Subcategory);
    });
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { platform::show_help(m_values.program_folder, help_context); });
    connect(Label42, &QLabel::linkActivated, this,
            [this] { platform::show_help(m_values.program_folder, picture_help_context); });
    connect(lblMorehelp, &QLabel::linkActivated, this,
            [this] { platform::show_help(m_values.program_folder, category_help_context); });
}

// Returning true consumes the key press, so the text edit never sees it. All other events and
// widgets go to the base filter.
bool ScenarioWizard::eventFilter(QObject* watched, QEvent* event) {
    // The situation is one paragraph: Enter does not start a new line.
    if (watched == txtScenario && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Called before showing; the next FormActivate then starts from cleared entries, and the save adds
// a new row.
void ScenarioWizard::set_new() {
    m_modify = false;
    m_key = 0;
}

// m_key is both the row that fill_from_row reads and the row that save_scenario replaces, unless
// the name check turns the save into a new question.
void ScenarioWizard::set_modify(qint64 key) {
    m_modify = true;
    m_key = key;
}

QString ScenarioWizard::picture_not_loaded_text(const QString& file) {
    return QStringLiteral("The picture \"") + file +
           QStringLiteral("\" cannot be loaded.\nPlease choose a picture file such as a JPEG, "
                          "PNG, BMP or GIF picture.");
}

// Shown in the picture box in place of a stored picture that is absent or fails to decode.
QString ScenarioWizard::picture_missing_text(const QString& file) {
    return QStringLiteral("The picture \"") + file +
           QStringLiteral("\" of this question cannot be found or loaded. The question keeps it "
                          "unless you choose another picture.");
}

// Spontaneous shows, such as restoring a minimised window, leave everything alone; only shows made
// by the program centre the dialog and clear or refill it. Example: an available area of 1920 by
// 1040 at the origin has its centre at (959, 519), and the 495 by 436 rect has its centre at (247,
// 217), so the dialog moves to (712, 302).
void ScenarioWizard::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    FormActivate();
}

// Entries are cleared and the lists reloaded before fill_from_row, so the stored category,
// subcategory and key name can be selected in fresh lists. m_opening_name is captured after
// filling, so name_accepted can tell an unchanged name from a new one; for a new question it is
// empty.
void ScenarioWizard::FormActivate() {
    if (m_previewing) {
        m_previewing = false; // back from a preview: every entry stays
        return;
    }
    reset_entries();
    authoring::load_category_lists(m_catalogue, authoring::ListMode::Scenarios, *cmbCategory,
                                   *cmbType);
    load_custom_key_list();
    if (m_modify)
        fill_from_row(m_key);
    m_opening_name = txtName->text();
    set_picture_caption(QStringLiteral("Picture "));
    m_page = 0;
    show_current_page();
}

// Clears everything a previous opening left behind, including the stored picture form and the
// visibility of Save. Exclusivity is lifted because an exclusive QButtonGroup does not let its
// checked button be unchecked.
void ScenarioWizard::reset_entries() {
    imgPicture->clear();
    m_picture_file.clear();
    m_picture_missing = false;
    m_stored_imagepath.clear();
    m_stored_imagefile.clear();
    txtScenario->clear();
    txtReason->clear();
    m_answer_kind->setExclusive(false);
    radSpecific->setChecked(false);
    radMultiple->setChecked(false);
    m_answer_kind->setExclusive(true);
    for (QLineEdit* c : txtChoice)
        c->clear();
    txtName->clear();
    btnFinish->hide();
}

// A key with no row leaves the entries cleared, while m_modify stays set. Choices are filled only
// for a multiple choice row. For a key row the key's name is looked up in cmbChoices; an empty
// name or an unlisted one leaves no selection (index -1), so the answer step will ask for a key.
void ScenarioWizard::fill_from_row(qint64 key) {
    const std::optional<ScenarioEntries> row = m_catalogue.scenario(key);
    if (!row)
        return;
    txtName->setText(row->name);
    txtScenario->setPlainText(row->scenario);
    txtReason->setText(row->reason);
    authoring::select_entry(*cmbCategory, row->category);
    authoring::select_entry(*cmbType, row->type);
    if (row->multiple)
        for (int i = 0; i < choice_count; ++i)
            txtChoice[i]->setText(row->choices[i]);
    fill_picture(row->imagepath, row->imagefile);
    (row->multiple ? radMultiple : radSpecific)->setChecked(true);
    if (row->multiple)
        return;
    const QString answer_name = m_catalogue.custom_key_name(row->answer_key);
    cmbChoices->setCurrentIndex(answer_name.isEmpty() ? -1 : cmbChoices->findText(answer_name));
}

// store::picture_file resolves the stored path and file against the images folder; None means the
// row has no picture, and nothing changes. Found decodes the file. Any other status, or a file
// that fails to decode, marks the picture missing and shows a note. The stored path and file are
// kept so entries() can write them back unchanged.
void ScenarioWizard::fill_picture(const QString& imagepath, const QString& imagefile) {
    const store::PictureFile file =
        store::picture_file(m_values.group_images_folder, imagepath, imagefile);
    if (file.status == store::PictureStatus::None)
        return;
    m_stored_imagepath = imagepath;
    m_stored_imagefile = imagefile;
    m_picture_file = file.status == store::PictureStatus::Found ? file.path : imagepath + imagefile;
    const QImage image = file.status == store::PictureStatus::Found
                             ? run::PictureLoader::decode(file.path)
                             : QImage();
    m_picture_missing = image.isNull();
    if (m_picture_missing)
        imgPicture->set_note(picture_missing_text(m_picture_file));
    else
        imgPicture->set_image(image);
}

// The prefix is Picture with or without a mnemonic ampersand. Example: the file a&b.jpg is
// appended as a&&b.jpg and displays as a&b.jpg.
void ScenarioWizard::set_picture_caption(const QString& prefix) {
    // "&" in a file name would become a mnemonic.
    grpPicture->setTitle(prefix + QString(m_picture_file).replace('&', QStringLiteral("&&")));
}

// Any m_page outside 0 to last_page falls back to the introduction. Step 4 is chosen at call time
// from radSpecific, so the kind picked on step 3 decides which answer page follows; with neither
// kind checked it is the multiple choice page. Every page but the chosen one is hidden, and then
// focus goes to that page's first field.
void ScenarioWizard::show_current_page() {
    if (m_page < 0 || m_page > last_page)
        m_page = 0;
    btnSave->setText(m_page == last_page ? QStringLiteral("Preview") : next_caption);
    QGroupBox* const by_number[] = {grpIntro,
                                    grpPicture,
                                    grpScenario,
                                    grpAnsweroption,
                                    radSpecific->isChecked() ? grpBest : grpMultiple,
                                    grpReason,
                                    grpCategory,
                                    grpName};
    QGroupBox* shown = by_number[m_page];
    for (QGroupBox* page : pages())
        page->setVisible(page == shown);
    // Enter steps on, and on the last page saves.
    m_enter->set_button(m_page == last_page ? btnFinish : btnSave);
    first_field(shown)->setFocus();
}

// Where typing goes when a page is shown; the introduction has only the step button.
QWidget* ScenarioWizard::first_field(const QGroupBox* page) const {
    if (page == grpPicture)
        return btnPicture;
    if (page == grpScenario)
        return txtScenario;
    if (page == grpAnsweroption)
        return radMultiple->isChecked() ? radMultiple : radSpecific;
    if (page == grpBest)
        return cmbChoices;
    if (page == grpMultiple)
        return txtChoice[0];
    if (page == grpReason)
        return txtReason;
    if (page == grpCategory)
        return cmbCategory;
    if (page == grpName)
        return txtName;
    return btnSave;
}

// Moves on without any check. btnSaveClick runs its checks before calling this, and choosing a
// custom key calls it directly.
void ScenarioWizard::step_forward() {
    ++m_page;
    show_current_page();
}

// Back checks nothing and stops at step 0. Save is hidden again, so it only shows after the
// category step has been passed once more.
void ScenarioWizard::btnBackClick() {
    if (m_page > 0)
        --m_page;
    show_current_page();
    btnFinish->hide();
}

void ScenarioWizard::error(const QString& text) {
    Dialogs::message(this, QStringLiteral("Error"), text, MsgIcon::Error, platform::Ok);
}

// Steps 0 and 5 (introduction and reason) have no check. Leaving step 1 may copy the picture into
// the images folder, and step 3 needs an answer kind. Passing step 6 shows Save for the name step.
// On the last step this button previews and does not advance.
void ScenarioWizard::btnSaveClick() {
    switch (m_page) {
    case 1:
        if (!picture_step())
            return;
        break;
    case 2:
        if (!scenario_page_passes())
            return;
        break;
    case 3:
        if (m_answer_kind->checkedButton() == nullptr) {
            error(QStringLiteral("Please choose an answer type."));
            return;
        }
        break;
    case 4:
        if (!answer_page_passes())
            return;
        break;
    case 6:
        if (!category_page_passes())
            return;
        btnFinish->show();
        break;
    case last_page:
        preview();
        return;
    default:
        break;
    }
    step_forward();
}

// A situation made only of spaces or line breaks counts as empty.
bool ScenarioWizard::scenario_page_passes() {
    if (!txtScenario->toPlainText().trimmed().isEmpty())
        return true;
    error(QStringLiteral("Please enter a scenario description."));
    txtScenario->setFocus();
    txtScenario->selectAll();
    return false;
}

// With neither kind checked this passes, but step 3 lets no such state through.
bool ScenarioWizard::answer_page_passes() {
    if (radMultiple->isChecked())
        return choice_page_passes();
    if (radSpecific->isChecked() && cmbChoices->currentIndex() < 0) {
        error(QStringLiteral("Please choose a custom key"));
        cmbChoices->setFocus();
        return false;
    }
    return true;
}

Choices ScenarioWizard::choice_texts() const {
    Choices c;
    for (int i = 0; i < choice_count; ++i)
        c[i] = txtChoice[i]->text();
    return c;
}

// check_choices returns the texts to keep, a message and the index of the field to focus. The
// texts are written back even when the check passes, so the fields show what will be stored. An
// empty message means the choices pass.
bool ScenarioWizard::choice_page_passes() {
    const authoring::ChoiceCheck check = authoring::check_choices(choice_texts());
    for (int i = 0; i < choice_count; ++i)
        txtChoice[i]->setText(check.choices[i]);
    if (check.message.isEmpty())
        return true;
    error(check.message);
    focus_selected(txtChoice[check.focus]);
    return false;
}

bool ScenarioWizard::category_page_passes() {
    if (cmbCategory->currentText().isEmpty()) {
        error(QStringLiteral("Please choose a Category"));
        cmbCategory->setFocus();
        return false;
    }
    if (cmbType->currentText().isEmpty()) {
        error(QStringLiteral("Please choose a Subcategory"));
        cmbType->setFocus();
        return false;
    }
    return true;
}

// Clears the selection after filling, so a fresh list never preselects a key.
void ScenarioWizard::load_custom_key_list() {
    cmbChoices->clear();
    cmbChoices->addItems(m_catalogue.answer_key_names());
    cmbChoices->setCurrentIndex(-1);
}

// The owner opens the key editor modally on this signal, so when emit returns any new key is
// stored and the reload lists it. The reload also drops the earlier selection.
void ScenarioWizard::btnKeysClick() {
    emit newKeyRequested();
    load_custom_key_list();
}

// Decodes before touching the picture box, so a file that fails to decode leaves the current
// picture as it was.
bool ScenarioWizard::show_picture(const QString& file) {
    const QImage image = run::PictureLoader::decode(file);
    if (image.isNull())
        return false;
    imgPicture->set_image(image);
    return true;
}

// An empty result means the file dialog was cancelled. The chosen file is only remembered here;
// the copy into the images folder happens when the picture step is left.
void ScenarioWizard::grpPictureClick() {
    const QString file =
        Dialogs::open_picture(this, QStringLiteral("Choose a picture from supported types"),
                              m_values.group_images_folder);
    if (file.isEmpty())
        return;
    if (!show_picture(file)) {
        // The page keeps whatever picture it had.
        error(picture_not_loaded_text(file));
        return;
    }
    m_picture_file = file;
    m_picture_missing = false;
    set_picture_caption(QStringLiteral("&Picture "));
}

// Nothing is copied when there is no picture, when the stored picture is missing (its stored form
// is kept) or when the file already lies inside the images folder.
bool ScenarioWizard::picture_step() {
    if (m_picture_file.isEmpty() || m_picture_missing ||
        authoring::inside_folder(m_values.group_images_folder, m_picture_file))
        return true;
    return copy_into_images();
}

// If the target exists with other content, the user picks another name, and giving up refuses the
// copy. A target with the same content is reused without copying. On success m_picture_file points
// into the images folder, so picture_step passes next time without copying; on failure the wizard
// stays on the picture step.
bool ScenarioWizard::copy_into_images() {
    const QString images = QDir::toNativeSeparators(m_values.group_images_folder);
    Dialogs::message(this, QStringLiteral("Copying Picture"),
                     QStringLiteral("Your picture is being copied to \n\"") + images +
                         QStringLiteral("\" folder.\nThe system requires this to work "
                                        "properly.\nYou will be prompted to \"Save As\" if file "
                                        "name already exists.\nOnce copied you can delete your "
                                        "original if desired"),
                     MsgIcon::Information, platform::Ok);
    QString target = authoring::copy_target(m_values.group_images_folder, m_picture_file);
    if (QFileInfo::exists(target) && !authoring::same_file_content(m_picture_file, target)) {
        target = chosen_copy_name(target);
        if (target.isEmpty()) {
            refuse_copy();
            return false;
        }
    }
    if (!QFileInfo::exists(target)) {
        if (const platform::Result copied = authoring::copy_picture(m_picture_file, target);
            !copied) {
            error(QStringLiteral("The picture could not be copied into the group's images "
                                 "folder.\n") +
                  copied.error + QStringLiteral("\n\nThis question has not been saved!"));
            return false;
        }
    }
    m_picture_file = target;
    set_picture_caption(QStringLiteral("Picture "));
    return true;
}

// Asks for another name in the images folder until the name is free or holds the same
// picture; empty when the user gives up or leaves the folder.
QString ScenarioWizard::chosen_copy_name(const QString& target) {
    // Each refused name becomes the next proposal, so the dialog reopens where the user left it.
    QString proposed = target;
    for (;;) {
        const QString chosen =
            Dialogs::save_picture(this, QStringLiteral("Save Picture As"), proposed);
        if (chosen.isEmpty() || !authoring::inside_folder(m_values.group_images_folder, chosen))
            return {};
        if (!QFileInfo::exists(chosen) || authoring::same_file_content(m_picture_file, chosen))
            return chosen;
        // The copy never replaces a file, so the question would show the other picture.
        Dialogs::message(this, QStringLiteral("Save Picture As"),
                         authoring::picture_name_taken_text(QFileInfo(chosen).fileName()),
                         MsgIcon::Warning, platform::Ok);
        proposed = chosen;
    }
}

// Stays on the picture step; the chosen file remains outside the folder until a copy succeeds.
void ScenarioWizard::refuse_copy() {
    error(QStringLiteral("Your picture must be copied to \n\"") +
          QDir::toNativeSeparators(m_values.group_images_folder) +
          QStringLiteral("\" folder(or subfolder)\nfor the system to work properly.\n\nThis "
                         "question has not been saved!"));
}

// Builds what the test window shows, without storing anything. optiontype is K for a key answer
// and M for multiple choice. A missing stored picture is left out of the preview, though entries()
// keeps it when saving. Only the answer for the chosen kind is set.
run::ScenarioQuestion ScenarioWizard::preview_question() const {
    run::ScenarioQuestion q;
    q.scenario = txtScenario->toPlainText();
    q.optiontype = radSpecific->isChecked() ? QStringLiteral("K") : QStringLiteral("M");
    if (!m_picture_file.isEmpty() && !m_picture_missing) {
        const store::StoredPicture stored =
            store::stored_picture(m_values.group_images_folder, m_picture_file);
        q.imagepath = stored.imagepath;
        q.imagefile = stored.imagefile;
    }
    if (radSpecific->isChecked()) {
        q.answer_name = cmbChoices->currentText();
    } else {
        // As stored: a choice of spaces only is no choice.
        for (QLineEdit* c : txtChoice)
            q.choices << c->text().trimmed();
    }
    q.reason = txtReason->text();
    return q;
}

// The question is sent before the message appears. Hiding instead of closing skips done(), so
// closed() is not emitted. m_previewing makes the next show by the program keep every entry.
void ScenarioWizard::preview() {
    emit previewRequested(preview_question());
    Dialogs::message(
        this, QStringLiteral("Previewing"),
        QStringLiteral("This is what the question will look like in a test.\n") +
            (radMultiple->isChecked()
                 ? QStringLiteral("The answer order would be scrambled in a test.\n")
                 : QString()) +
            QStringLiteral("The reason and error message would only display if there were "
                           "errors.\n\nClose this window when finished previewing"),
        MsgIcon::Information, platform::Ok);
    // The preview takes the screen; the owner shows the wizard again when it closes.
    m_previewing = true;
    hide();
}

// The name arrives trimmed, so " a " is checked as "a" and refused for being under 2 characters.
// check_question_name then compares against m_opening_name. SaveAsNew clears m_modify, so the save
// adds a row instead of replacing m_key. Refused keeps the dialog open with the name selected.
bool ScenarioWizard::name_accepted(const QString& name) {
    if (name.size() < 2) {
        Dialogs::message(this, QStringLiteral("Error?"),
                         QStringLiteral("The question name must be at least 2 characters"),
                         MsgIcon::Question, platform::Ok);
        focus_selected(txtName);
        return false;
    }
    const authoring::NameChange change = authoring::check_question_name(
        m_catalogue, this, authoring::ListMode::Scenarios, name, m_opening_name);
    if (change == authoring::NameChange::SaveAsNew)
        m_modify = false;
    if (change == authoring::NameChange::Refused)
        focus_selected(txtName);
    return change != authoring::NameChange::Refused;
}

// For the picture, a missing stored picture writes back its stored path and file, a shown picture
// is converted to its stored form against the images folder, and no picture leaves both empty.
// Choice texts are copied for either kind. The answer key is looked up by its listed name only for
// a key answer.
ScenarioEntries ScenarioWizard::entries(const QString& name) {
    ScenarioEntries e;
    e.name = name;
    e.category = cmbCategory->currentText();
    e.type = cmbType->currentText();
    e.multiple = radMultiple->isChecked();
    if (m_picture_missing) {
        e.imagepath = m_stored_imagepath;
        e.imagefile = m_stored_imagefile;
    } else if (!m_picture_file.isEmpty()) {
        const store::StoredPicture stored =
            store::stored_picture(m_values.group_images_folder, m_picture_file);
        e.imagepath = stored.imagepath;
        e.imagefile = stored.imagefile;
    }
    e.choices = choice_texts();
    if (!e.multiple)
        e.answer_key = m_catalogue.custom_key_by_name(cmbChoices->currentText());
    e.scenario = txtScenario->toPlainText();
    e.reason = txtReason->text();
    return e;
}

// If the catalogue refuses the save, the dialog stays open with every entry. saved() is emitted
// before accept(), so the opener relists before closed() follows from done().
void ScenarioWizard::btnFinishClick() {
    const QString name = txtName->text().trimmed();
    if (!name_accepted(name))
        return;
    const ScenarioEntries e = entries(name);
    if (!m_catalogue.save_scenario(e, m_modify, m_key))
        return;
    emit saved();
    accept();
}

// Every close, whether by Save, Cancel or the window's close button, comes through here. Clearing
// m_previewing makes the next opening start fresh, and closed() is emitted after the base class
// has finished closing.
void ScenarioWizard::done(int result) {
    m_previewing = false;
    QDialog::done(result);
    emit closed();
}
