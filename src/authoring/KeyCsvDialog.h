#pragma once

#include "authoring/KeyCsv.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The preview of a CSV import: every row of the file as new, same, changed or refused,
// with its line and the reason, before anything is written. The user chooses whether
// changed rows replace the keys of the same name, then imports or cancels.
class KeyCsvDialog : public QDialog {
    Q_OBJECT
public:
    explicit KeyCsvDialog(const QList<authoring::CsvPreviewRow>& rows, QWidget* parent = nullptr);

    bool replace_changed() const;
    // The rows' statuses as shown, top to bottom, for a reader of the table.
    const QStandardItemModel& model() const { return *m_model; }

private:
    void build_grid();

    QLabel* lblSummary = nullptr;
    QTableView* grdPreview = nullptr;
    QCheckBox* chkReplace = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnCancel = nullptr;
    QStandardItemModel* m_model = nullptr;
};
