/*
 * Puts the skin folder's pictures in place through platform::SkinPictures, then gives each listed
 * window the application palette's button colour as background, its window-text colour, and
 * 10-point Arial.
 */
#include "shell/Skin.h"

#include "platform/SkinPictures.h"

#include <QApplication>
#include <QWidget>

namespace shell {

void apply_skin(const QString& skin_folder, const QList<QWidget*>& windows) {
    platform::SkinPictures::put_on(skin_folder);
    dress_windows(windows);
}

void dress_windows(const QList<QWidget*>& windows) {
    // Every window: the button-face colour behind, the system's window-text colour, Arial 10.
    const QPalette system = QApplication::palette();
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    for (QWidget* w : windows) {
        // Starting from the window's own palette keeps every role other than the two set below.
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, system.color(QPalette::Button));
        palette.setColor(QPalette::WindowText, system.color(QPalette::WindowText));
        w->setPalette(palette);
        w->setFont(font);
    }
}

} // namespace shell
