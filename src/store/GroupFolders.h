#pragma once

#include "platform/FileOps.h"

#include <QString>
#include <QStringList>

// The program folder's group folders, category.cfg and question pictures.
namespace store {

// Sub-folders of `folder` that are test groups; reserved names are skipped without
// regard to case, plain files ignored. In the order the file system gives them.
QStringList list_group_folders(const QString& folder);
// A folder the program itself ships or creates in the program folder (and the staging
// folder of a copy in progress): never a group, never a template, never a new group's name.
bool is_reserved_folder(const QString& name);

// Makes the group `name` in the program folder as a copy of the group or template folder
// `source`: complete, or not at all, and never into a name another group took meanwhile.
platform::Result copy_group(const QString& program_folder, const QString& source,
                                const QString& name);

// The run-order entry of a choice test in the group's category.cfg. A file that exists
// but cannot be read gives random order, and `error` says why.
bool run_in_order(const QString& category_cfg, const QString& test_key, QString* error = nullptr);
// Fails with the reason when the entry could not be stored; the file is then as it was.
platform::Result write_run_order(const QString& category_cfg, const QString& test_key,
                                     bool as_defined);

enum class PictureStatus { None, Found, Refused };
struct PictureFile {
    PictureStatus status = PictureStatus::None;
    QString path;
};

// The picture of a question from its stored imagepath and imagefile: "ROOT\" followed by
// a folder relative to the group's images folder ("\" separators), or an absolute
// folder. A ROOT path that leads out of the images folder, by ".." or by a symbolic link,
// is refused, and so is any other path that is not absolute.
PictureFile picture_file(const QString& images_folder, const QString& imagepath,
                         const QString& imagefile);

// The stored form of a picture inside the images folder: {"ROOT\charts\", "a.jpg"}.
struct StoredPicture {
    QString imagepath;
    QString imagefile;
};
StoredPicture stored_picture(const QString& images_folder, const QString& picture);

} // namespace store
