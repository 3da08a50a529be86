#pragma once

#include "authoring/ScenarioRules.h"
#include "run/ScenarioQuestion.h"

#include <QDialog>
#include <array>

class LimitedTextEdit;
class PictureBox;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {
class DefaultButton;
}

namespace store {
class GroupCatalogue;
struct ProgramValues;
class GroupSession;
} // namespace store

// Creates a scenario question or changes one, a page at a time: picture, situation,
// answer kind, answer, reason, category and subcategory, name. Shown modally after
// set_new() or set_modify(); a preview hides it until the owner shows it again, with
// every entry kept.
class ScenarioWizard : public QDialog {
    Q_OBJECT
public:
    explicit ScenarioWizard(store::GroupSession& session, const store::ProgramValues& values,
                            QWidget* parent = nullptr);

    void set_new();
    // The question with this key, from the opener's list.
    void set_modify(qint64 key);
    bool modify_mode() const { return m_modify; }
    // Hidden for a preview: the next showing keeps every entry.
    bool previewing() const { return m_previewing; }
    int page_number() const { return m_page; }
    QString picture_file() const { return m_picture_file; }

    void done(int result) override;

    static QString picture_not_loaded_text(const QString& file);
    static QString picture_missing_text(const QString& file);

signals:
    // The owner shows the question in the scenario test window.
    void previewRequested(const run::ScenarioQuestion& question);
    // The owner opens the custom key editor for a new key, modally.
    void newKeyRequested();
    // The question was stored; the opener lists its questions by name.
    void saved();
    // Whatever way the window goes, except for a preview.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_controls();
    void build_pages();
    void build_buttons();
    void connect_controls();
    QGroupBox* make_page(const char* name, const QString& caption);
    QList<QGroupBox*> pages() const;

    void FormActivate();
    void reset_entries();
    void fill_from_row(qint64 key);
    void fill_picture(const QString& imagepath, const QString& imagefile);
    void show_current_page();
    QWidget* first_field(const QGroupBox* page) const;
    void step_forward();
    void btnSaveClick();
    void btnBackClick();
    void btnFinishClick();
    void grpPictureClick();
    void btnKeysClick();
    bool picture_step();
    bool copy_into_images();
    QString chosen_copy_name(const QString& target);
    void refuse_copy();
    bool scenario_page_passes();
    bool answer_page_passes();
    bool choice_page_passes();
    bool category_page_passes();
    void load_custom_key_list();
    bool show_picture(const QString& file);
    void set_picture_caption(const QString& prefix);
    void preview();
    bool name_accepted(const QString& name);
    authoring::ScenarioEntries entries(const QString& name);
    authoring::Choices choice_texts() const;
    run::ScenarioQuestion preview_question() const;
    void error(const QString& text);

    const store::ProgramValues& m_values;
    store::GroupCatalogue& m_catalogue;
    bool m_modify = false;
    qint64 m_key = 0;
    int m_page = 0;
    QString m_picture_file;
    QString m_opening_name;
    bool m_previewing = false;
    // A stored picture that could not be shown keeps its stored form unless replaced.
    bool m_picture_missing = false;
    QString m_stored_imagepath;
    QString m_stored_imagefile;

    QGroupBox* grpIntro = nullptr;
    QGroupBox* grpPicture = nullptr;
    PictureBox* imgPicture = nullptr;
    QPushButton* btnPicture = nullptr;
    QLabel* Label42 = nullptr;
    QGroupBox* grpScenario = nullptr;
    LimitedTextEdit* txtScenario = nullptr;
    QGroupBox* grpAnsweroption = nullptr;
    QRadioButton* radSpecific = nullptr;
    QRadioButton* radMultiple = nullptr;
    QButtonGroup* m_answer_kind = nullptr;
    QGroupBox* grpBest = nullptr;
    QComboBox* cmbChoices = nullptr;
    QPushButton* btnKeys = nullptr;
    QGroupBox* grpMultiple = nullptr;
    std::array<QLineEdit*, authoring::choice_count> txtChoice{};
    QGroupBox* grpReason = nullptr;
    QLineEdit* txtReason = nullptr;
    QGroupBox* grpCategory = nullptr;
    QComboBox* cmbCategory = nullptr;
    QComboBox* cmbType = nullptr;
    QPushButton* btnCategory = nullptr;
    QPushButton* btnSubcategory = nullptr;
    QLabel* lblMorehelp = nullptr;
    QGroupBox* grpName = nullptr;
    QLineEdit* txtName = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnFinish = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnCancel = nullptr;
    platform::DefaultButton* m_enter = nullptr;
};
