// The program's style draws what the desktop's style draws, the menu bar's extension icon
// included, though that icon is made only when first drawn.
#include "platform/ProgramStyle.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

class TestProgramStyle : public QObject {
    Q_OBJECT
private slots:
    void icons_are_the_base_styles();
    void menu_bar_extension_shows_its_icon();
};

namespace {
// Icons are compared as 16x16 images in one fixed pixel format, because QIcon has no value
// equality and pixmaps may come in differing formats.
QImage image_of(const QIcon& icon) {
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}
} // namespace

void TestProgramStyle::icons_are_the_base_styles() {
    platform::ProgramStyle style;
    // Each of these icons must be non-null and identical, pixel for pixel, to the one the base
    // style gives.
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_MessageBoxWarning,
          QStyle::SP_DialogOkButton}) {
        const QImage ours = image_of(style.standardIcon(which));
        QVERIFY(!ours.isNull());
        QCOMPARE(ours, image_of(style.baseStyle()->standardIcon(which)));
    }
}

void TestProgramStyle::menu_bar_extension_shows_its_icon() {
    // The style is set for the whole application before the window is built, so the menu bar's
    // extension button is drawn by it.
    QApplication::setStyle(new platform::ProgramStyle);
    QMainWindow window;
    // Twelve menus overflow a 200-pixel-wide bar, so the bar must show its extension button.
    for (int i = 0; i < 12; ++i)
        window.menuBar()->addMenu(QStringLiteral("Menu number %1").arg(i));
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* extension = window.menuBar()->findChild<QToolButton*>("qt_menubar_ext_button");
    QVERIFY(extension);
    // The button is shown only once the bar is laid out, so visibility is polled rather than
    // checked once.
    QTRY_VERIFY(extension->isVisible());
    const QImage drawn = extension->grab().toImage();
    // Something of the icon is drawn on the button's plain face.
    const QRgb face = drawn.pixel(0, 0);
    // The top-left pixel stands for the face colour; any pixel that differs from it counts as
    // drawn.
    bool marked = false;
    for (int y = 0; y < drawn.height() && !marked; ++y)
        for (int x = 0; x < drawn.width() && !marked; ++x)
            marked = drawn.pixel(x, y) != face;
    QVERIFY(marked);
    // The button's icon must also be the one the application's style returns for that pixmap.
    QCOMPARE(image_of(extension->icon()),
             image_of(QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)));
}

QTEST_MAIN(TestProgramStyle)
#include "tst_program_style.moc"
