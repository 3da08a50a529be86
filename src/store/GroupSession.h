#pragma once

#include "store/Command.h"
#include "store/Connection.h"
#include "store/Query.h"

#include <QObject>

namespace store {

// The open group's database as every window that reads or changes it shares it: the
// connection with its one query and one command. Their failures are announced here so
// the program decides how to show them.
class GroupSession : public QObject {
    Q_OBJECT
public:
    explicit GroupSession(QObject* parent = nullptr);

    // Closes the query, then the connection.
    void close();

    // A change that runs without the guard (the question deletes) failed: reported like a
    // refused query.
    void report_engine_error(const QString& message) { emit engineError(message); }

    Connection ADOConnection1;
    Query ADOQuery1{ADOConnection1};
    Command ADOCommand1{ADOConnection1};

signals:
    // The engine refused a query.
    void engineError(const QString& message);
    // A guarded save or delete failed.
    void updateFailed();
};

} // namespace store
