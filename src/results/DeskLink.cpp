/*
 * Runs a DeskSender on a low-priority thread of its own and keeps the latest state it reports. It
 * also turns a state into the short status text and the longer detail shown to the user. Calls
 * made before start() reach the sender directly on the caller's thread. Later calls are queued to
 * the sender's thread, so the sender is only touched there.
 */
#include "results/DeskLink.h"

#include "results/DeskSender.h"

#include <QMetaObject>

namespace results {

namespace {
QString runs_waiting(int n) {
    return n == 1 ? QStringLiteral("1 run waiting") : QStringLiteral("%1 runs waiting").arg(n);
}
} // namespace

QString desk_state_text(const DeskState& state) {
    switch (state.link) {
    case DeskState::Link::Connecting:
        return QStringLiteral("Desk: connecting…");
    case DeskState::Link::Connected:
        return state.waiting > 0 ? QStringLiteral("Desk: ") + runs_waiting(state.waiting)
                                 : QStringLiteral("Desk: connected");
    case DeskState::Link::Unreachable:
        return state.waiting > 0
                   ? QStringLiteral("Desk: cannot reach, ") + runs_waiting(state.waiting)
                   : QStringLiteral("Desk: cannot reach");
    }
    // Reached only for a Link value outside the three handled cases.
    return {};
}

QString desk_state_detail(const DeskState& state) {
    if (state.link == DeskState::Link::Unreachable)
        return state.reason + QStringLiteral("\nRuns wait on this computer and are sent when the "
                                             "desk answers; Brevik tries again by itself.");
    if (state.link == DeskState::Link::Connected)
        return QStringLiteral("Every run is sent to the desk once it is kept on this computer.");
    return {};
}

DeskLink::DeskLink(const QString& history_file, const QString& conninfo,
                   const QString& display_name, QObject* parent)
    : QObject(parent), m_sender(new DeskSender(history_file, conninfo, display_name)) {
    // DeskState must be registered to travel in a queued signal from the sender's thread.
    qRegisterMetaType<results::DeskState>();
    // The sender is made without a parent, which moveToThread requires.
    m_sender->moveToThread(&m_thread);
    // Once the thread's loop ends, the sender is deleted there.
    connect(&m_thread, &QThread::finished, m_sender, &QObject::deleteLater);
    // With `this` as context, the lambda runs on this object's thread, so m_state is written only
    // there.
    connect(m_sender, &DeskSender::stateChanged, this, [this](const DeskState& state) {
        m_state = state;
        emit stateChanged(state);
    });
    m_thread.setObjectName(QStringLiteral("desk link"));
}

DeskLink::~DeskLink() {
    if (m_thread.isRunning()) {
        // The connection is closed on its own thread before the thread ends.
        QMetaObject::invokeMethod(m_sender, &DeskSender::stop, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    } else {
        // A thread that never ran emits no finished, so the sender would otherwise never be
        // deleted.
        delete m_sender;
    }
}

void DeskLink::set_retry_interval(std::chrono::milliseconds interval) {
    const int ms = int(interval.count());
    QMetaObject::invokeMethod(
        m_sender, [sender = m_sender, ms] { sender->set_retry_interval(ms); },
        m_thread.isRunning() ? Qt::QueuedConnection : Qt::DirectConnection);
}

void DeskLink::start() {
    if (m_thread.isRunning())
        return;
    m_thread.start(QThread::LowPriority);
    // Queued after start, so the first send happens on the new thread.
    QMetaObject::invokeMethod(m_sender, &DeskSender::work, Qt::QueuedConnection);
}

void DeskLink::set_password(const QString& password) {
    QMetaObject::invokeMethod(
        m_sender,
        [sender = m_sender, password] {
            sender->set_password(password);
            // work follows at once, so a newly typed password is tried without waiting for the
            // retry timer.
            sender->work();
        },
        m_thread.isRunning() ? Qt::QueuedConnection : Qt::DirectConnection);
}

void DeskLink::runKept() {
    // Before start this does nothing, because start's own first work sends whatever is waiting.
    if (m_thread.isRunning())
        QMetaObject::invokeMethod(m_sender, &DeskSender::work, Qt::QueuedConnection);
}

} // namespace results
