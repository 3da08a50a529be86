/*
 * Forwards every request from the caller's thread to a DeskSender that lives on a thread of its
 * own, and relays the sender's signals back as this object's signals. While the thread runs, calls
 * are queued to the sender; several setters run directly before start() so their values are in
 * place when the first work() runs. Each state change from the sender is cached in m_state, so
 * state() answers without crossing threads. Publishing and fetching need a started link and
 * otherwise answer at once with an error.
 */
#include "desk/DeskLink.h"

#include "desk/DeskSender.h"

#include <QMetaObject>

namespace desk {

DeskLink::DeskLink(const QString& history_file, const QString& conninfo,
                   const QString& display_name, QObject* parent)
    : QObject(parent), m_sender(new DeskSender(history_file, conninfo, display_name)) {
    // Registered so a DeskState can travel in the queued signal from the sender's thread.
    qRegisterMetaType<desk::DeskState>();
    m_sender->moveToThread(&m_thread);
    // When the thread's event loop ends, the sender is deleted on that thread.
    connect(&m_thread, &QThread::finished, m_sender, &QObject::deleteLater);
    // The receiver is this object, so the lambda runs on this object's thread and m_state is only
    // written there.
    connect(m_sender, &DeskSender::stateChanged, this, [this](const DeskState& state) {
        m_state = state;
        emit stateChanged(state);
    });
    m_thread.setObjectName(QStringLiteral("desk link"));
    qRegisterMetaType<desk::PublishedGroup>();
    qRegisterMetaType<QList<desk::PublishedGroup>>();
    connect(m_sender, &DeskSender::groupsOffered, this, &DeskLink::groupsOffered);
    connect(m_sender, &DeskSender::publishProgress, this, &DeskLink::publishProgress);
    connect(m_sender, &DeskSender::published, this, &DeskLink::published);
    connect(m_sender, &DeskSender::fetched, this, &DeskLink::fetched);
}

DeskLink::~DeskLink() {
    if (m_thread.isRunning()) {
        // The connection is closed on its own thread before the thread ends.
        QMetaObject::invokeMethod(m_sender, &DeskSender::stop, Qt::BlockingQueuedConnection);
        // Quitting ends the thread's loop, and finished then hands the sender to deleteLater.
        m_thread.quit();
        m_thread.wait();
    } else {
        // The thread never ran, so no finished signal will delete the sender: it is deleted here.
        delete m_sender;
    }
}

void DeskLink::set_retry_interval(std::chrono::milliseconds interval) {
    // Cut to whole milliseconds in an int, the unit DeskSender takes.
    const int ms = int(interval.count());
    QMetaObject::invokeMethod(
        m_sender, [sender = m_sender, ms] { sender->set_retry_interval(ms); },
        m_thread.isRunning() ? Qt::QueuedConnection : Qt::DirectConnection);
}

void DeskLink::set_installed_groups_file(const QString& file) {
    // Takes effect only before start(); once the thread runs, the call does nothing.
    if (!m_thread.isRunning())
        m_sender->set_installed_groups_file(file);
}

void DeskLink::set_check_interval(std::chrono::milliseconds interval) {
    const int ms = int(interval.count());
    QMetaObject::invokeMethod(
        m_sender, [sender = m_sender, ms] { sender->set_check_interval(ms); },
        m_thread.isRunning() ? Qt::QueuedConnection : Qt::DirectConnection);
}

void DeskLink::check_groups() {
    // Before start() nothing is asked.
    if (m_thread.isRunning())
        QMetaObject::invokeMethod(m_sender, &DeskSender::check_groups_soon, Qt::QueuedConnection);
}

void DeskLink::publish(const QString& group_folder, const QString& name,
                       const QString& program_version) {
    if (!m_thread.isRunning()) {
        emit published(name, 0, QStringLiteral("the desk link is not started"));
        return;
    }
    // Cleared before the publish is queued, so a cancel left from an earlier publish does not stop
    // this one.
    m_sender->clear_cancel();
    QMetaObject::invokeMethod(
        m_sender,
        [sender = m_sender, group_folder, name, program_version] {
            sender->publish(group_folder, name, program_version);
        },
        Qt::QueuedConnection);
}

void DeskLink::cancel_publish() {
    // Called on the sender directly from this thread, not queued to the link's thread.
    m_sender->cancel_publish();
}

void DeskLink::fetch(const desk::PublishedGroup& group, const QString& file) {
    if (!m_thread.isRunning()) {
        emit fetched(group, QStringLiteral("the desk link is not started"));
        return;
    }
    QMetaObject::invokeMethod(
        m_sender, [sender = m_sender, group, file] { sender->fetch(group, file); },
        Qt::QueuedConnection);
}

void DeskLink::start() {
    if (m_thread.isRunning())
        return;
    // The work queued next waits in the thread's event queue and runs once its loop starts.
    m_thread.start(QThread::LowPriority);
    QMetaObject::invokeMethod(m_sender, &DeskSender::work, Qt::QueuedConnection);
}

void DeskLink::set_password(const QString& password) {
    QMetaObject::invokeMethod(
        m_sender,
        [sender = m_sender, password] {
            sender->set_password(password);
            // work() follows so the new password is tried at once rather than at the next retry;
            // before start() both calls run on the caller's thread.
            sender->work();
        },
        m_thread.isRunning() ? Qt::QueuedConnection : Qt::DirectConnection);
}

void DeskLink::runKept() {
    if (m_thread.isRunning())
        QMetaObject::invokeMethod(m_sender, &DeskSender::work, Qt::QueuedConnection);
}

} // namespace desk
