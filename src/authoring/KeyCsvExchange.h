#pragma once

class QString;
class QWidget;

namespace store {
class GroupSession;
}

// "Import from CSV..." and "Export to CSV..." of the custom key list: the file dialogs,
// the preview, and one transaction for everything imported.
class KeyCsvExchange {
public:
    // True when keys were written.
    static bool import_keys(QWidget* parent, store::GroupSession& session);
    static void export_keys(QWidget* parent, store::GroupSession& session, const QString& group);
};
