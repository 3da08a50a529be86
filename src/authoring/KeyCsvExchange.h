#pragma once

class QString;
class QWidget;

namespace store {
class GroupCatalogue;
}

// "Import from CSV..." and "Export to CSV..." of the custom key list: the file dialogs,
// the preview, and one transaction for everything imported.
class KeyCsvExchange {
public:
    // True when keys were written.
    static bool import_keys(QWidget* parent, store::GroupCatalogue& catalogue);
    static void export_keys(QWidget* parent, store::GroupCatalogue& catalogue,
                            const QString& group);
};
