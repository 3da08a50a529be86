#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace platform {

// A named doorbell between processes of one machine: one process listens under a name,
// others ring it. It is a Linux abstract socket, so it has no file that a killed process
// could leave behind, and it needs no network library at start-up.
class LocalDoorbell : public QObject {
    Q_OBJECT
public:
    explicit LocalDoorbell(QString name, QObject* parent = nullptr);
    ~LocalDoorbell() override;

    // False when the name is already taken or the socket cannot be made; error() says why.
    bool listen();
    QString error() const { return m_error; }

    // True when a process listening under the name took the ring.
    static bool ring(const QString& name);
    // Rings with a short message (a path) the listener gets whole by message().
    static bool ring(const QString& name, const QByteArray& message);

signals:
    void rung();
    // After rung(), when the ring carried a message.
    void message(const QByteArray& text);

private:
    void answer_all();

    QString m_name;
    QString m_error;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace platform
