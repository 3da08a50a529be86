#include "shell/Skin.h"

#include "platform/Paths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QWidget>

namespace shell {

namespace {
struct SkinPicture {
    const char* file;
    QStringList controls; // "window.control": a button shows the picture as icon, a label whole
};

QWidget* window_named(const QList<QWidget*>& windows, const QString& name) {
    for (QWidget* w : windows)
        if (w->objectName() == name)
            return w;
    return nullptr;
}

QStringList everywhere(const char* button) {
    QStringList list;
    for (const char* w : {"frmTestoptions", "frmKeys", "frmReport", "frmDatasource", "frmScenedit",
                          "frmKeyedit", "frmTestedit", "frmTestfilter"})
        list << QString::fromLatin1(w) + '.' + QLatin1String(button);
    return list;
}
} // namespace

void apply_skin(const QString& skin_folder, const QList<QWidget*>& windows) {
    const SkinPicture pictures[] = {
        {"Preview.bmp", {}},
        {"run.bmp", {"Form1.btnRun", "frmTestoptions.btnRun"}},
        {"new.bmp", {"Form1.btnNew", "frmKeys.btnNew", "frmTestedit.btnNew"}},
        {"Modify.bmp", {"frmKeys.btnModify", "Form1.btnModify"}},
        {"Delete.bmp", {"frmKeys.btnDelete", "Form1.btnDelete", "frmTestedit.btnDelete"}},
        {"Up.bmp", {"frmTestedit.btnUp"}},
        {"Down.bmp", {"frmTestedit.btnDown"}},
        {"Exit.bmp", {"Form1.btnExit"}},
        {"Save.bmp",
         {"frmDatasource.btnCreate", "frmScenedit.btnFinish", "frmKeyedit.btnSave",
          "frmTestedit.btnSave", "frmTestfilter.btnSave"}},
        {"Test.bmp", {"frmTestfilter.btnTest"}},
        {"Print.bmp", {"frmReport.btnReport"}},
        {"Web.bmp", {"frmDatasource.btnCheckweb"}},
        {"Cancel.bmp", everywhere("btnCancel")},
        {"Help.bmp", everywhere("btnHelp")},
        {"logosm.bmp", {"Form1.Image1"}},
    };
    for (const SkinPicture& picture : pictures) {
        const QString file = platform::resolve_path(skin_folder, QStringLiteral("images/") +
                                                                     QLatin1String(picture.file));
        if (picture.controls.isEmpty() || !QFile::exists(file))
            continue;
        const QPixmap image(file);
        const QIcon icon(image);
        for (const QString& target : picture.controls) {
            const QStringList parts = target.split('.');
            QWidget* window = window_named(windows, parts[0]);
            QWidget* control = window ? window->findChild<QWidget*>(parts[1]) : nullptr;
            if (auto* button = qobject_cast<QAbstractButton*>(control))
                button->setIcon(icon);
            else if (auto* label = qobject_cast<QLabel*>(control))
                label->setPixmap(image);
        }
    }
    // Every window: the button-face colour behind, the system's window-text colour, Arial 10.
    const QPalette system = QApplication::palette();
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    for (QWidget* w : windows) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, system.color(QPalette::Button));
        palette.setColor(QPalette::WindowText, system.color(QPalette::WindowText));
        w->setPalette(palette);
        w->setFont(font);
    }
}

} // namespace shell
