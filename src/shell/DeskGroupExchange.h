#pragma once

#include "store/PublishedGroups.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

class QProgressDialog;
class QTemporaryDir;
class QWidget;

namespace results {
class DeskLink;
}
namespace store {
struct ProgramValues;
}

namespace shell {

class GroupExchange;
class GroupSwitcher;

// Test groups through the desk: a head publishes the open group, and a trader installs a
// newer published version from the status bar's offer. The server work happens on the desk
// link's thread; the install goes through the import's checks, and the trader's history,
// kept outside the group folders, is not touched. Nothing of a trader's is ever sent.
class DeskGroupExchange : public QObject {
    Q_OBJECT
public:
    DeskGroupExchange(QWidget* window, GroupExchange& exchange, GroupSwitcher& groups,
                      const store::ProgramValues& values);
    ~DeskGroupExchange() override;

    // The link groups go through, set before it starts; null without a desk. Which
    // versions this machine installed is kept in `settings_file`.
    void set_link(results::DeskLink* link, const QString& settings_file);

    // Publishes `group` as its next version, with a progress that can be cancelled, and
    // says which version it became, or why it did not.
    void publish(const QString& group);
    // Installs the group offered first, asking before it replaces a group of that name.
    void accept_offer();

signals:
    // The status bar's offer; empty text: none.
    void offerChanged(const QString& text, const QString& detail, bool enabled);

private:
    void offered(const QList<store::PublishedGroup>& groups);
    void publish_progress(qint64 done, qint64 total);
    void published(const QString& name, int version, const QString& error);
    void fetched(const store::PublishedGroup& group, const QString& error);
    void install(const store::PublishedGroup& group, const QString& file);
    void tell_offer();
    void close_progress();

    QWidget* m_window;
    GroupExchange& m_exchange;
    GroupSwitcher& m_groups;
    const store::ProgramValues& m_values;
    QPointer<results::DeskLink> m_link;
    QString m_settings_file;
    QList<store::PublishedGroup> m_offers;
    std::optional<store::PublishedGroup> m_installing;
    std::unique_ptr<QTemporaryDir> m_download;
    std::unique_ptr<QProgressDialog> m_progress;
};

} // namespace shell
