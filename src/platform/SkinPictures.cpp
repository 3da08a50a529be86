/*
 * Lets controls ask for a skin picture by what it stands for, and shows them the pictures of
 * whichever skin is put on. ask tags each control with its picture as a Qt property and adds it to
 * a shared list. put_on reloads the picture table from the skin folder and shows each listed
 * control its picture. A control that asks after a skin is on gets its picture at once, and
 * destroyed controls drop out of the list through their guarded pointers.
 */
#include "platform/SkinPictures.h"

#include "platform/Paths.h"

#include <QAbstractButton>
#include <QFile>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QVariant>

namespace platform {

namespace {
const char* const role_property = "skinPicture";

struct Worn {
    QList<QPointer<QWidget>> asking;
    QHash<int, QPixmap> pictures; // of the skin put on, by picture
};

Worn& worn() {
    static Worn w;
    return w;
}

void show(QWidget* control, const QPixmap& picture) {
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setIcon(QIcon(picture));
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setPixmap(picture);
}

// Called only for controls that asked, so the role is always present; with no picture loaded for
// it, the control keeps whatever it already shows.
void show_worn(QWidget* control) {
    const std::optional<SkinPicture> picture = SkinPictures::asked_by(control);
    const auto found = worn().pictures.constFind(int(*picture));
    if (found != worn().pictures.constEnd())
        show(control, *found);
}
} // namespace

void SkinPictures::ask(std::initializer_list<Request> requests) {
    for (const Request& request : requests) {
        request.control->setProperty(role_property, int(request.picture));
        worn().asking << request.control;
        show_worn(request.control);
    }
}

void SkinPictures::put_on(const QString& skin_folder) {
    Worn& w = worn();
    w.pictures.clear();
    // Walks every enumerator, relying on Logo being the last one; pictures whose files are missing
    // stay out of the table.
    for (int p = 0; p <= int(SkinPicture::Logo); ++p) {
        const QString file =
            resolve_path(skin_folder, QStringLiteral("images/") + file_name(SkinPicture(p)));
        if (QFile::exists(file))
            w.pictures.insert(p, QPixmap(file));
    }
    // Controls destroyed since they asked are null now and are dropped before use.
    w.asking.removeAll(nullptr);
    for (QWidget* control : std::as_const(w.asking))
        show_worn(control);
}

std::optional<SkinPicture> SkinPictures::asked_by(const QWidget* control) {
    const QVariant role = control->property(role_property);
    if (!role.isValid())
        return std::nullopt;
    return SkinPicture(role.toInt());
}

QString SkinPictures::file_name(SkinPicture picture) {
    switch (picture) {
    case SkinPicture::Run:
        return QStringLiteral("run.bmp");
    case SkinPicture::New:
        return QStringLiteral("new.bmp");
    case SkinPicture::Modify:
        return QStringLiteral("Modify.bmp");
    case SkinPicture::Delete:
        return QStringLiteral("Delete.bmp");
    case SkinPicture::Up:
        return QStringLiteral("Up.bmp");
    case SkinPicture::Down:
        return QStringLiteral("Down.bmp");
    case SkinPicture::Exit:
        return QStringLiteral("Exit.bmp");
    case SkinPicture::Save:
        return QStringLiteral("Save.bmp");
    case SkinPicture::Test:
        return QStringLiteral("Test.bmp");
    case SkinPicture::Print:
        return QStringLiteral("Print.bmp");
    case SkinPicture::Web:
        return QStringLiteral("Web.bmp");
    case SkinPicture::Cancel:
        return QStringLiteral("Cancel.bmp");
    case SkinPicture::Help:
        return QStringLiteral("Help.bmp");
    case SkinPicture::Logo:
        return QStringLiteral("logosm.bmp");
    }
    // Reached only by a value outside the enumerators, which gets an empty name.
    return {};
}

} // namespace platform
