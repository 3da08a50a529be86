/*
 * Shows the preview rows of a CSV import in a read-only table, with a summary of how many rows
 * have each status, a check box for replacing changed keys, and Import and Cancel buttons. The
 * constructor fills the model first, then build_grid creates the view on it, and only then is the
 * layout assembled, since both the layout and the row sizing need the view to exist. The caller
 * runs the dialog and, once it is accepted, reads replace_changed.
 */
#include "authoring/KeyCsvDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using authoring::CsvStatus;

namespace {
// The order matches the header labels and the order of the texts each row is built from, and
// build_grid sets column widths by these indices.
enum Column {
    line_column,
    status_column,
    name_column,
    keys_column,
    category_column,
    subcategory_column,
    reason_column
};
}

KeyCsvDialog::KeyCsvDialog(const QList<authoring::CsvPreviewRow>& rows, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmCsvPreview"));
    setWindowTitle(QStringLiteral("Import Custom Keys from CSV"));
    m_model = new QStandardItemModel(0, 7, this);
    m_model->setHorizontalHeaderLabels(
        {"Line", "Status", "Name", "Combination", "Category", "Subcategory", "Reason"});
    // Indexed by int(status), so New, Same, Changed and Refused take slots 0 to 3 in the order the
    // enum declares them.
    int counts[4] = {};
    for (const authoring::CsvPreviewRow& r : rows) {
        ++counts[int(r.status)];
        QList<QStandardItem*> items;
        // The texts must follow the Column order; the Subcategory column shows the row's type
        // field.
        for (const QString& text : {QString::number(r.line), authoring::csv_status_text(r.status),
                                    r.row.name, r.row.keys, r.row.category, r.row.type, r.reason}) {
            auto* item = new QStandardItem(text);
            item->setEditable(false);
            item->setToolTip(text); // a cut text is read whole on hover
            items << item;
        }
        m_model->appendRow(items);
    }
    lblSummary = new QLabel(QStringLiteral("%1 new, %2 the same, %3 changed, %4 refused. Refused "
                                           "rows are not imported.")
                                .arg(counts[int(CsvStatus::New)])
                                .arg(counts[int(CsvStatus::Same)])
                                .arg(counts[int(CsvStatus::Changed)])
                                .arg(counts[int(CsvStatus::Refused)]),
                            this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    // Needs m_model already filled, because the view is given the model and sizes its columns from
    // the contents.
    build_grid();
    chkReplace = new QCheckBox(
        QStringLiteral("&Replace the keys of the same name with the changed rows"), this);
    chkReplace->setObjectName(QStringLiteral("chkReplace"));
    // With no changed rows there is nothing to replace, so the box stays disabled.
    chkReplace->setEnabled(counts[int(CsvStatus::Changed)] > 0);
    const int added = counts[int(CsvStatus::New)];
    const int changed = counts[int(CsvStatus::Changed)];
    btnImport = new QPushButton(QStringLiteral("&Import"), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnImport->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkReplace, 1);
    buttons->addWidget(btnImport);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    layout->addWidget(grdPreview, 1);
    layout->addLayout(buttons);
    resize(760, 420);
    // Runs after resize so that the wrapped reason text is measured against the final column
    // widths.
    grdPreview->resizeRowsToContents();
    // Import only when it would write something.
    const auto allow_import = [this, added, changed] {
        btnImport->setEnabled(added > 0 || (changed > 0 && chkReplace->isChecked()));
    };
    allow_import();
    // The lambda holds the counts by value, so it reevaluates the same numbers against the box's
    // current state on each toggle.
    connect(chkReplace, &QCheckBox::toggled, this, allow_import);
    connect(btnImport, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Short columns fit their texts, the reason takes what is left and wraps, so it is read
// without scrolling sideways on a small or scaled screen.
void KeyCsvDialog::build_grid() {
    grdPreview = new QTableView(this);
    grdPreview->setObjectName(QStringLiteral("grdPreview"));
    grdPreview->setModel(m_model);
    grdPreview->verticalHeader()->hide();
    grdPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPreview->setWordWrap(true);
    QHeaderView* header = grdPreview->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(reason_column, QHeaderView::Stretch);
    // These columns fit their contents but are capped at 18 average characters; with an average
    // width of 7 pixels the cap is 126, so a 300 pixel name becomes 126 and a 60 pixel one stays.
    // Interactive lets the user widen them again.
    for (const int wide : {name_column, category_column, subcategory_column}) {
        header->setSectionResizeMode(wide, QHeaderView::Interactive);
        grdPreview->resizeColumnToContents(wide);
        header->resizeSection(wide, qMin(header->sectionSize(wide),
                                         grdPreview->fontMetrics().averageCharWidth() * 18));
    }
    // A width change moves where the text wraps, so the row heights are measured again.
    connect(header, &QHeaderView::sectionResized, grdPreview,
            [this] { grdPreview->resizeRowsToContents(); });
}

// Meaningful once the dialog has been accepted; the box can only be checked when there are changed
// rows.
bool KeyCsvDialog::replace_changed() const {
    return chkReplace->isChecked();
}
