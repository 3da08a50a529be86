#include "platform/LatestWork.h"

namespace platform {

LatestWork::LatestWork(QObject* parent) : QObject(parent) {}

// A worker still running holds only copies of what it was given: it sees the cancel,
// stops at its next look and closes what it opened.
LatestWork::~LatestWork() {
    cancel();
}

void LatestWork::cancel() {
    ++m_request;
    m_busy = false;
    m_future.cancel();
}

} // namespace platform
