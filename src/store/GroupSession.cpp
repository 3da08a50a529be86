/*
 * Opens and closes the group database, always closing the query before its connection.
 */
#include "store/GroupSession.h"

namespace store {

GroupSession::GroupSession(QObject* parent) : QObject(parent) {}

void GroupSession::close() {
    ADOQuery1.close();
    ADOConnection1.close();
}

bool GroupSession::open(const QString& file) {
    close();
    return ADOConnection1.open(file);
}

} // namespace store
