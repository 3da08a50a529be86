/*
 * Runs the user's side of group archives. Export and import each ask for a file, run
 * store::GroupArchive with a cancellable progress from progress_for(), and report the outcome in
 * one message. The progress dialog is held in m_progress only for one archive call and is reset
 * right after it. Import settles a name in choose_name(), which may trash an existing group, while
 * install_replacing() asks nothing and swaps the groups only after installing.
 */
#include "shell/GroupExchange.h"

#include "platform/Dialogs.h"
#include "platform/FileOps.h"
#include "platform/Paths.h"
#include "shell/ProgramVersion.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

namespace shell {

namespace {

using platform::Dialogs;
using platform::MsgIcon;

const QString export_caption = QStringLiteral("Export Current Test Group");
const QString import_caption = QStringLiteral("Import Test Group");
const QString archive_filter = QStringLiteral("Brevik test groups (*.brevikgroup)");

// Adds the archive suffix only when it is missing, in any letter case: "Oil.BREVIKGROUP" stays as
// it is, while "Oil" gains the suffix.
QString with_suffix(const QString& file) {
    return file.endsWith(store::GroupArchive::suffix, Qt::CaseInsensitive)
               ? file
               : file + store::GroupArchive::suffix;
}

} // namespace

GroupExchange::GroupExchange(QWidget* window, QString program_folder)
    : m_window(window), m_program_folder(std::move(program_folder)) {}

GroupExchange::~GroupExchange() = default;

// Each call replaces any previous dialog. The 0 to 1000 range makes the value per mille, and auto
// close and auto reset are off, so the dialog stays until m_progress.reset(). The callback reads
// m_progress, so it may only run during the archive call it was made for.
store::GroupArchive::Progress GroupExchange::progress_for(const QString& caption,
                                                          const QString& label) {
    m_progress =
        std::make_unique<QProgressDialog>(label, QStringLiteral("Cancel"), 0, 1000, m_window);
    m_progress->setObjectName(QStringLiteral("frmExchangeProgress"));
    m_progress->setWindowTitle(caption);
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setMinimumDuration(800);
    // Returns false once Cancel was pressed, which stops the archive work; processEvents() is what
    // lets that click and the repaint through while the work runs.
    return [this](qint64 done, qint64 total) {
        // Archives of large_group bytes or more show at once; smaller ones appear only if the work
        // lasts past the 800 ms minimum duration.
        if (total >= large_group && !m_progress->isVisible())
            m_progress->show();
        // For example, 25 MiB done of 100 MiB gives 250; a zero total stays at 0 rather than
        // dividing by zero.
        m_progress->setValue(total > 0 ? int(done * 1000 / total) : 0);
        QApplication::processEvents();
        return !m_progress->wasCanceled();
    };
}

void GroupExchange::export_group(const QString& group) {
    const QString proposed =
        QDir(platform::documents_folder()).filePath(group + store::GroupArchive::suffix);
    const QString file = Dialogs::save_file(m_window, export_caption, proposed, archive_filter);
    if (!file.isEmpty())
        export_to(group, with_suffix(file));
}

bool GroupExchange::export_to(const QString& group, const QString& file) {
    const QString folder = platform::resolve_path(m_program_folder, group);
    const platform::Result written = store::GroupArchive::write(
        folder, group, program_version(), file,
        progress_for(export_caption,
                     QStringLiteral("Exporting the test group \"%1\"...").arg(group)));
    // The dialog is closed before any message, so no progress stays over it.
    m_progress.reset();
    // A cancel from the progress ends quietly, with no message and false.
    if (written.code == store::GroupArchive::cancelled)
        return false;
    if (!written) {
        Dialogs::message(m_window, export_caption,
                         QStringLiteral("The test group \"%1\" could not be exported; no file was "
                                        "written.\n\n%2")
                             .arg(group, written.error),
                         MsgIcon::Error, platform::Ok);
        return false;
    }
    Dialogs::message(m_window, export_caption,
                     QStringLiteral("The test group \"%1\" was exported to\n%2")
                         .arg(group, QDir::toNativeSeparators(file)),
                     MsgIcon::Information, platform::Ok);
    return true;
}

void GroupExchange::import_group(const QString& open_group) {
    const QString file =
        Dialogs::open_file(m_window, import_caption, platform::documents_folder(), archive_filter);
    if (!file.isEmpty())
        import_file(file, open_group);
}

void GroupExchange::refuse_import(const QString& file, const QString& why) {
    Dialogs::message(m_window, import_caption,
                     QStringLiteral("The file \"%1\" cannot be imported as a test group: %2.\n\n"
                                    "Nothing was changed.")
                         .arg(QDir::toNativeSeparators(file), why),
                     MsgIcon::Error, platform::Ok);
}

// The name the group gets: its own when free; otherwise the user's choice, "<name> 2"
// proposed. Keeping a taken name replaces that group, unless it is the open one.
std::optional<QString> GroupExchange::choose_name(const QString& proposed,
                                                  const QString& open_group) {
    // Each round either returns a name, returns nothing when the user gives up or trashing fails,
    // or asks again with `name` updated.
    QString name = proposed;
    for (;;) {
        const QString taken = store::GroupArchive::taken_name(m_program_folder, name);
        if (taken.isEmpty())
            return name;
        // The open group is compared without letter case, like the name lookup, and is never
        // offered for replacement.
        const bool is_open = taken.compare(open_group, Qt::CaseInsensitive) == 0;
        const QString prompt =
            QStringLiteral("A test group named \"%1\" already exists.\n").arg(taken) +
            (is_open ? QStringLiteral("It is open, so it cannot be replaced. Enter another name "
                                      "for the imported group:")
                     : QStringLiteral("Enter another name for the imported group, or keep this "
                                      "name to replace the existing group:"));
        const std::optional<QString> answer =
            Dialogs::input(m_window, import_caption, prompt,
                           store::GroupArchive::free_name(m_program_folder, name));
        if (!answer)
            return std::nullopt;
        const QString chosen = answer->trimmed();
        if (const QString problem = store::GroupArchive::name_problem(chosen); !problem.isEmpty()) {
            Dialogs::message(m_window, import_caption,
                             QStringLiteral("The name \"%1\" %2.").arg(chosen, problem),
                             MsgIcon::Warning, platform::Ok);
            // An invalid name asks again with the previous name, so the prompt stays the same.
            continue;
        }
        const QString existing = store::GroupArchive::taken_name(m_program_folder, chosen);
        if (existing.isEmpty())
            return chosen;
        // Typing the open group's name loops with it as the proposal, so the next prompt says it
        // is open and proposes a free name instead.
        if (existing.compare(open_group, Qt::CaseInsensitive) == 0) {
            name = chosen;
            continue;
        }
        const QString question =
            QStringLiteral("Replace the test group \"%1\" with the imported one?\n\nThe existing "
                           "group goes to your Trash first; you can restore it from there.")
                .arg(existing);
        if (Dialogs::message(m_window, import_caption, question, MsgIcon::Question,
                             platform::Yes | platform::No, platform::No) != platform::Yes) {
            name = chosen;
            continue;
        }
        // The existing folder is trashed under its listed spelling before the install starts.
        const platform::Result trashed =
            platform::recycle_file(platform::with_slash(m_program_folder) + existing);
        if (!trashed) {
            Dialogs::message(m_window, import_caption,
                             QStringLiteral("The test group \"%1\" could not be moved to the "
                                            "Trash, so it was not replaced.\n\n%2")
                                 .arg(existing, trashed.error),
                             MsgIcon::Error, platform::Ok);
            // The old group still stands, so the import is given up rather than installed under a
            // taken name.
            return std::nullopt;
        }
        return chosen;
    }
}

bool GroupExchange::import_file(const QString& file, const QString& open_group) {
    // The archive is inspected before any question is asked, so a file that is not a group is
    // refused without a name prompt.
    store::GroupManifest manifest;
    if (const platform::Result inspected = store::GroupArchive::inspect(file, manifest);
        !inspected) {
        refuse_import(file, inspected.error);
        return false;
    }
    const std::optional<QString> name = choose_name(manifest.name, open_group);
    // No name means the user cancelled or a replacement failed; any message about it has already
    // been shown.
    if (!name)
        return false;
    const platform::Result installed = store::GroupArchive::install(
        file, manifest, m_program_folder, *name,
        progress_for(import_caption,
                     QStringLiteral("Importing the test group \"%1\"...").arg(*name)));
    m_progress.reset();
    if (installed.code == store::GroupArchive::cancelled)
        return false;
    if (!installed) {
        refuse_import(file, installed.error);
        return false;
    }
    // Announced only after a complete install, under the name the group finally got.
    emit groupImported(*name);
    return true;
}

} // namespace shell

namespace shell {

// When the group exists, installs under a staging name, then trashes the old group and renames the
// new one into place. For "Oil" with "oil" present: install at the free name from "Oil (new)",
// trash "oil", rename to "Oil".
platform::Result GroupExchange::install_replacing(const QString& file, const QString& name,
                                                  const QString& caption) {
    store::GroupManifest manifest;
    if (platform::Result inspected = store::GroupArchive::inspect(file, manifest); !inspected)
        return inspected;
    // The archive must hold the named group, in any letter case, so the swap cannot put a
    // different group under this name.
    if (manifest.name.compare(name, Qt::CaseInsensitive) != 0)
        return platform::Result::failure(
            QStringLiteral("the archive holds the group \"%1\", not \"%2\"")
                .arg(manifest.name, name));
    const QString existing = store::GroupArchive::taken_name(m_program_folder, name);
    const QString staged =
        existing.isEmpty()
            ? name
            : store::GroupArchive::free_name(m_program_folder, name + QStringLiteral(" (new)"));
    const platform::Result installed = store::GroupArchive::install(
        file, manifest, m_program_folder, staged,
        progress_for(caption, QStringLiteral("Installing the test group \"%1\"...").arg(name)));
    m_progress.reset();
    // A failed install, a cancel included, returns its own result; when nothing existed, the
    // install under `name` is already final.
    if (!installed || existing.isEmpty())
        return installed;
    const QString folder = platform::with_slash(m_program_folder);
    if (const platform::Result trashed = platform::recycle_file(folder + existing); !trashed) {
        // The staged copy is trashed too, so a refused swap leaves the old group as it was.
        platform::recycle_file(folder + staged);
        return platform::Result::failure(
            QStringLiteral("the test group \"%1\" could not be moved to the Trash (%2)")
                .arg(existing, trashed.error));
    }
    if (!QDir(folder).rename(staged, name))
        return platform::Result::failure(
            QStringLiteral("the test group \"%1\" went to the Trash, but the new one could "
                           "not be named after it and is kept as \"%2\"")
                .arg(existing, staged));
    return platform::Result::success();
}

} // namespace shell
