#pragma once

#include "store/Command.h"
#include "store/Connection.h"
#include "store/GroupCatalogue.h"
#include "store/Query.h"

#include <QObject>

namespace store {

// The open group's database: the connection with its one query and one command, which
// only store drives, and the catalogue through which the windows read and change the
// group. Failures are announced here so the program decides how to show them.
class GroupSession : public QObject {
    Q_OBJECT
public:
    explicit GroupSession(QObject* parent = nullptr);

    // Closes the query, then the connection.
    void close();
    // Closes what is open, then opens the group database `file` (see Connection::open);
    // when it cannot, last_check() says why.
    bool open(const QString& file);
    bool is_open() const { return ADOConnection1.is_open(); }
    DatabaseCheck last_check() const { return ADOConnection1.last_check(); }

    GroupCatalogue& catalogue() { return m_catalogue; }

    Connection ADOConnection1;
    Query ADOQuery1{ADOConnection1};
    Command ADOCommand1{ADOConnection1};

signals:
    // The engine refused a query.
    void engineError(const QString& message);
    // A guarded save or delete failed.
    void updateFailed();

private:
    GroupCatalogue m_catalogue{*this};
};

} // namespace store
