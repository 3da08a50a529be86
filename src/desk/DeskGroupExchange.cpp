/*
 * Drives publishing and installing test groups through a DeskLink. set_link binds the link's
 * signals and resets all pending state. publish shows a cancellable progress until published
 * arrives. The link's groupsOffered replaces the offer list, and tell_offer turns it into the
 * status bar text. accept_offer downloads the first offer into a temporary folder. fetched then
 * hands the file to the Install callback, records the installed version and asks the link for new
 * offers. m_installing and m_progress each allow one operation at a time.
 */
#include "desk/DeskGroupExchange.h"

#include "desk/DeskLink.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "store/GroupArchive.h"
#include "store/ProgramValues.h"

#include <QProgressDialog>
#include <QTemporaryDir>

namespace desk {

namespace {

using platform::Dialogs;
using platform::MsgIcon;

const QString publish_caption = QStringLiteral("Publish Test Group to Desk");
const QString install_caption = QStringLiteral("Desk Group");

} // namespace

DeskGroupExchange::DeskGroupExchange(QWidget* window, const store::ProgramValues& values,
                                     QString program_version, Install install)
    : m_window(window), m_values(values), m_program_version(std::move(program_version)),
      m_install(std::move(install)) {}

DeskGroupExchange::~DeskGroupExchange() = default;

void DeskGroupExchange::set_link(desk::DeskLink* link, const QString& settings_file) {
    // The old link's signals are cut, so a late reply from it cannot act on the new state.
    if (m_link)
        disconnect(m_link, nullptr, this, nullptr);
    m_link = link;
    m_settings_file = settings_file;
    m_offers.clear();
    m_installing.reset();
    m_download.reset();
    // Clearing offers and the pending install first means tell_offer reports "no offer" until the
    // new link offers groups.
    close_progress();
    tell_offer();
    if (!link)
        return;
    link->set_installed_groups_file(settings_file);
    connect(link, &desk::DeskLink::groupsOffered, this, &DeskGroupExchange::offered);
    connect(link, &desk::DeskLink::publishProgress, this, &DeskGroupExchange::publish_progress);
    connect(link, &desk::DeskLink::published, this, &DeskGroupExchange::published);
    connect(link, &desk::DeskLink::fetched, this, &DeskGroupExchange::fetched);
}

void DeskGroupExchange::publish(const QString& group) {
    // Ignored without a desk or while a publish is already in progress.
    if (!m_link || m_progress)
        return;
    // Every trader of the desk is offered what is published, so it is asked first.
    if (Dialogs::message(m_window, publish_caption,
                         QStringLiteral("Publish the test group \"%1\" to the desk? Every trader "
                                        "of the desk will be offered it as its next version.")
                             .arg(group),
                         MsgIcon::Question, platform::Yes | platform::No,
                         platform::Yes) != platform::Yes)
        return;
    // The range 0 to 1000 lets publish_progress show tenths of a percent.
    m_progress = std::make_unique<QProgressDialog>(
        QStringLiteral("Publishing the test group \"%1\" to the desk...").arg(group),
        QStringLiteral("Cancel"), 0, 1000, m_window);
    m_progress->setObjectName(QStringLiteral("frmPublishProgress"));
    m_progress->setWindowTitle(publish_caption);
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setMinimumDuration(0);
    connect(m_progress.get(), &QProgressDialog::canceled, m_link, &desk::DeskLink::cancel_publish);
    // Shown at once: while it is, the group cannot be switched or deleted under the copy.
    m_progress->show();
    m_link->publish(platform::resolve_path(m_values.program_folder, group), group,
                    m_program_version);
}

void DeskGroupExchange::publish_progress(qint64 done, qint64 total) {
    // E.g. done 300 of total 1200 gives 250. A total of 0 shows 0 rather than dividing by zero.
    if (m_progress)
        m_progress->setValue(total > 0 ? int(done * 1000 / total) : 0);
}

// A modal progress handles events inside setValue(), where the end of the publishing may
// arrive: it goes once control is back in the event loop.
void DeskGroupExchange::close_progress() {
    if (!m_progress)
        return;
    m_progress->hide();
    // release() empties m_progress at once, so repeated calls and the publish guard see no
    // progress, while Qt deletes the dialog later.
    m_progress.release()->deleteLater();
}

void DeskGroupExchange::published(const QString& name, int version, const QString& error) {
    close_progress();
    // A positive version means success. A version of 0 or less with an empty error is a cancel,
    // which shows no message.
    if (version > 0) {
        // The head has this version already: it is not offered back.
        desk::remember_installed(m_settings_file, name, version);
        // Asks for fresh offers now that this machine's installed versions have changed.
        if (m_link)
            m_link->check_groups();
        Dialogs::message(m_window, publish_caption,
                         QStringLiteral("The test group \"%1\" was published to the desk as "
                                        "version %2.")
                             .arg(name)
                             .arg(version),
                         MsgIcon::Information, platform::Ok);
        return;
    }
    if (error.isEmpty()) // cancelled
        return;
    Dialogs::message(m_window, publish_caption,
                     QStringLiteral("The test group \"%1\" was not published to the desk; nothing "
                                    "was stored there.\n\n%2")
                         .arg(name, error),
                     MsgIcon::Error, platform::Ok);
}

void DeskGroupExchange::offered(const QList<desk::PublishedGroup>& groups) {
    m_offers = groups;
    tell_offer();
}

void DeskGroupExchange::tell_offer() {
    // Three states: an install in progress shows disabled text, no offers emit empty text, and
    // otherwise the first offer is shown with the rest listed in the detail.
    if (m_installing) {
        emit offerChanged(QStringLiteral("Desk group %1 version %2: installing…")
                              .arg(m_installing->name)
                              .arg(m_installing->version),
                          {}, false);
        return;
    }
    if (m_offers.isEmpty()) {
        emit offerChanged({}, {}, true);
        return;
    }
    const desk::PublishedGroup& first = m_offers.constFirst();
    QString detail = QStringLiteral("Click to install it; a group of that name goes to your "
                                    "Trash, and your history of it is kept.");
    // E.g. offers A v3 and B v2 show "Desk group A version 3 is available", and the detail adds
    // "Afterwards: desk group B version 2".
    for (qsizetype i = 1; i < m_offers.size(); ++i)
        detail += QStringLiteral("\nAfterwards: desk group %1 version %2")
                      .arg(m_offers[i].name)
                      .arg(m_offers[i].version);
    emit offerChanged(
        QStringLiteral("Desk group %1 version %2 is available").arg(first.name).arg(first.version),
        detail, true);
}

void DeskGroupExchange::accept_offer() {
    if (!m_link || m_offers.isEmpty() || m_installing)
        return;
    // A copy, since offered may replace m_offers while the download runs.
    const desk::PublishedGroup group = m_offers.constFirst();
    // Non-empty only when a local group would be replaced, and only then is the user asked.
    const QString existing = store::GroupArchive::taken_name(m_values.program_folder, group.name);
    if (!existing.isEmpty() &&
        Dialogs::message(m_window, install_caption,
                         QStringLiteral("Install version %1 of the desk group \"%2\"?\n\nYour "
                                        "test group \"%3\" goes to your Trash, from where you can "
                                        "restore it. Your history of it is kept.")
                             .arg(group.version)
                             .arg(group.name, existing),
                         MsgIcon::Question, platform::Yes | platform::No,
                         platform::Yes) != platform::Yes)
        return;
    // The temporary folder must outlive the download. fetched rebuilds the same "group" plus
    // suffix path to find the file.
    m_download = std::make_unique<QTemporaryDir>();
    m_installing = group;
    tell_offer();
    m_link->fetch(group,
                  m_download->filePath(QStringLiteral("group") + store::GroupArchive::suffix));
}

void DeskGroupExchange::fetched(const desk::PublishedGroup& group, const QString& error) {
    // Fetches that do not match the pending install are dropped, such as those after set_link
    // reset it.
    if (!m_installing || !(*m_installing == group))
        return;
    if (!error.isEmpty()) {
        m_installing.reset();
        m_download.reset();
        tell_offer();
        Dialogs::message(m_window, install_caption,
                         QStringLiteral("Version %1 of the desk group \"%2\" was not installed: "
                                        "%3.\n\nNothing was changed.")
                             .arg(group.version)
                             .arg(group.name, error),
                         MsgIcon::Error, platform::Ok);
        return;
    }
    install(group, m_download->filePath(QStringLiteral("group") + store::GroupArchive::suffix));
}

void DeskGroupExchange::install(const desk::PublishedGroup& group, const QString& file) {
    // The callback runs to completion before m_download is reset, so the archive still exists
    // while it is read.
    const platform::Result installed = m_install(file, group.name, install_caption);
    m_installing.reset();
    m_download.reset();
    if (!installed) {
        tell_offer();
        // A cancel from the installer gives no message; any other failure does.
        if (installed.code != store::GroupArchive::cancelled)
            Dialogs::message(m_window, install_caption,
                             QStringLiteral("Version %1 of the desk group \"%2\" was not "
                                            "installed: %3.\n\nNothing was changed.")
                                 .arg(group.version)
                                 .arg(group.name, installed.error),
                             MsgIcon::Error, platform::Ok);
        return;
    }
    // The group is already installed, so failing to record its version only logs a warning.
    if (const platform::Result kept =
            desk::remember_installed(m_settings_file, group.name, group.version);
        !kept)
        qWarning("the installed desk group version was not saved: %s", qPrintable(kept.error));
    // Removed by PublishedGroup equality, so the next offer moves up before the status bar is
    // refreshed.
    m_offers.removeAll(group);
    tell_offer();
    emit groupInstalled(group.name);
    if (m_link)
        m_link->check_groups();
}

} // namespace desk
