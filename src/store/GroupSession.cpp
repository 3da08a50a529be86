#include "store/GroupSession.h"

namespace store {

GroupSession::GroupSession(QObject* parent) : QObject(parent) {
    ADOQuery1.set_error_report([this](const QString& message) { emit engineError(message); });
    ADOCommand1.set_failure_report([this] { emit updateFailed(); });
}

void GroupSession::close() {
    ADOQuery1.close();
    ADOConnection1.close();
}

} // namespace store
