#pragma once

#include "desk/PublishedGroups.h"
#include "platform/Result.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QProgressDialog;
class QTemporaryDir;
class QWidget;

namespace store {
struct ProgramValues;
}

namespace desk {

class DeskLink;

// Test groups through the desk: a head publishes the open group, and a trader installs a
// newer published version from the status bar's offer. The server work happens on the desk
// link's thread; the install goes through the import's checks, and the trader's history,
// kept outside the group folders, is not touched. Nothing of a trader's is ever sent.
class DeskGroupExchange : public QObject {
    Q_OBJECT
public:
    // Installs a checked archive as a group, replacing one of that name once the new one
    // is complete; the caption heads its progress. The open group is the installer's to
    // close and open again around it.
    using Install = std::function<platform::Result(const QString& file, const QString& name,
                                                   const QString& caption)>;

    DeskGroupExchange(QWidget* window, const store::ProgramValues& values, QString program_version,
                      Install install);
    ~DeskGroupExchange() override;

    // The link groups go through, set before it starts; null without a desk. Which
    // versions this machine installed is kept in `settings_file`.
    void set_link(desk::DeskLink* link, const QString& settings_file);

    // Publishes `group` as its next version, with a progress that can be cancelled, and
    // says which version it became, or why it did not.
    void publish(const QString& group);
    // Installs the group offered first, asking before it replaces a group of that name.
    void accept_offer();

signals:
    // A published version was installed as the group `name`, to be opened.
    void groupInstalled(const QString& name);
    // The status bar's offer; empty text: none.
    void offerChanged(const QString& text, const QString& detail, bool enabled);

private:
    void offered(const QList<desk::PublishedGroup>& groups);
    void publish_progress(qint64 done, qint64 total);
    void published(const QString& name, int version, const QString& error);
    void fetched(const desk::PublishedGroup& group, const QString& error);
    void install(const desk::PublishedGroup& group, const QString& file);
    void tell_offer();
    void close_progress();

    QWidget* m_window;
    const store::ProgramValues& m_values;
    QString m_program_version;
    Install m_install;
    QPointer<desk::DeskLink> m_link;
    QString m_settings_file;
    QList<desk::PublishedGroup> m_offers;
    std::optional<desk::PublishedGroup> m_installing;
    std::unique_ptr<QTemporaryDir> m_download;
    std::unique_ptr<QProgressDialog> m_progress;
};

} // namespace desk
