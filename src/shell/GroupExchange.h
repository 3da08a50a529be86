#pragma once

#include "store/GroupArchive.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QProgressDialog;
class QWidget;

namespace shell {

// Export Current Test Group and Import Test Group: the questions put to the user around a
// group archive (which file, which name), a progress the user can cancel, and what went
// wrong in one message. The archive work itself is store::GroupArchive's.
class GroupExchange : public QObject {
    Q_OBJECT
public:
    // Dialogs open over `window`; groups live in `program_folder`.
    GroupExchange(QWidget* window, QString program_folder);
    ~GroupExchange() override;

    // Asks where to save, proposing "<group>.brevikgroup" in the documents folder.
    void export_group(const QString& group);
    // Writes the group's archive at `file`; true when it was written.
    bool export_to(const QString& group, const QString& file);

    // Asks for a group archive, then imports it as import_file() does.
    void import_group(const QString& open_group);
    // Checks the archive, asks for another name when its name is taken (any letter case),
    // or whether to replace the group of that name when it is not `open_group`, and
    // installs it. Announces groupImported() when it was installed.
    bool import_file(const QString& file, const QString& open_group);
    // Installs the archive `file` as the group `name` with every check of an import and
    // without a question (the caller asked): a group of that name (any letter case) goes
    // to the Trash once the new one is complete beside it, under a name of its own. The
    // open group must be closed first when it is the one replaced. Fails with the reason,
    // nothing changed; code GroupArchive::cancelled when cancelled from the progress.
    platform::Result install_replacing(const QString& file, const QString& name,
                                       const QString& caption);

    // Files larger than this show their progress at once, smaller ones after a moment.
    static constexpr qint64 large_group = 50LL * 1024 * 1024;

signals:
    void groupImported(const QString& name);

private:
    std::optional<QString> choose_name(const QString& proposed, const QString& open_group);
    store::GroupArchive::Progress progress_for(const QString& caption, const QString& label);
    void refuse_import(const QString& file, const QString& why);

    QWidget* m_window;
    QString m_program_folder;
    std::unique_ptr<QProgressDialog> m_progress;
};

} // namespace shell
