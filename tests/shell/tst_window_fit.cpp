// Run once per screen (size and scale set by the environment, see CMakeLists.txt).

#include "support/ShellFixture.h"

#include <QApplication>
#include <QScreen>

using namespace test_support;

namespace {

QString rect_text(const QRect& r) {
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Empty when the window's frame lies on the free area of the screen, or, in a direction
// where it cannot, the window is at its minimum and its top-left corner is on the area.
QString misfit(const QWidget* window, const QRect& area) {
    const QRect frame = window->frameGeometry();
    const bool too_wide = frame.width() > area.width();
    const bool too_high = frame.height() > area.height();
    const bool fits_x = frame.left() >= area.left() && (too_wide || frame.right() <= area.right());
    const bool fits_y = frame.top() >= area.top() && (too_high || frame.bottom() <= area.bottom());
    const bool smallest = (!too_wide || window->width() == window->minimumWidth()) &&
                          (!too_high || window->height() == window->minimumHeight());
    if (fits_x && fits_y && smallest)
        return {};
    return window->objectName() + " opens at " + rect_text(frame) + " (minimum " +
           QString::number(window->minimumWidth()) + "x" +
           QString::number(window->minimumHeight()) + ") on " + rect_text(area);
}

} // namespace

class TestWindowFit : public QObject {
    Q_OBJECT
private slots:
    void every_window_opens_on_the_screen();
};

void TestWindowFit::every_window_opens_on_the_screen() {
    ShellFixture f;
    QVERIFY(f.build());
    f.main().show();
    QTRY_VERIFY(!f.values().first_activation);
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    qInfo("free area %s", qPrintable(rect_text(area)));
    QStringList faults;
    QVERIFY(f.window("frmProgress")); // built on first use
    const QList<QWidget*> windows = f.windows->windows();
    QCOMPARE(windows.size(), 15);
    for (QWidget* w : windows) {
        w->show();
        QTRY_VERIFY(w->isVisible());
        QCoreApplication::processEvents(); // what showing left for later
        if (const QString fault = misfit(w, area); !fault.isEmpty())
            faults << fault;
        w->hide();
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

QTEST_MAIN(TestWindowFit)
#include "tst_window_fit.moc"
