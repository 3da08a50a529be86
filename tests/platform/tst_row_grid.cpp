#include "platform/Widgets.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QImage>
#include <QTableWidget>
#include <QTest>

namespace {

// The lowest inked pixel row, relative to the cell's top, in the cell's first few pixels of
// text: there only the first letter ("O") is drawn.
int first_letter_bottom(QTableWidget& grid, const QImage& image, int row) {
    const QRect cell = grid.visualRect(grid.model()->index(row, 0));
    const int letter = grid.fontMetrics().horizontalAdvance(QLatin1Char('O'));
    const QRgb background = image.pixel(cell.right() - 1, cell.top() + 1);
    int bottom = -1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x < cell.left() + letter + 4; ++x)
            if (qGray(image.pixel(x, y)) < qGray(background) - 96)
                bottom = y;
    return bottom < 0 ? -1 : bottom - cell.top();
}

} // namespace

class TestRowGrid : public QObject {
    Q_OBJECT
private slots:
    void rows_share_one_baseline_data();
    void rows_share_one_baseline();
};

void TestRowGrid::rows_share_one_baseline_data() {
    QTest::addColumn<QString>("mixed");
    QTest::newRow("Cyrillic") << QString::fromUtf8("Order Ордер");
    QTest::newRow("Latin, Cyrillic and Japanese") << QString::fromUtf8("Order Ордер 注文 買い");
    QTest::newRow("Chinese") << QString::fromUtf8("Order 买入 卖出");
}

// Rows mixing scripts (glyphs from a fallback font) keep the baseline of Latin rows.
void TestRowGrid::rows_share_one_baseline() {
    QFETCH(QString, mixed);
    QVERIFY2(!QFontDatabase::families(QFontDatabase::Japanese).isEmpty(),
             "no font for Japanese and Chinese: the set-up installs fonts-droid-fallback");
    QWidget window;
    QTableWidget* grid = platform::make_row_grid(&window, "grdTests", "hint");
    grid->setColumnCount(1);
    grid->setRowCount(3);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->setItem(0, 0, new QTableWidgetItem("Order entry"));
    grid->setItem(1, 0, new QTableWidgetItem(mixed));
    grid->setItem(2, 0, new QTableWidgetItem("Order exit"));
    grid->resize(400, 200);
    window.resize(420, 220);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage image = grid->viewport()->grab().toImage();
    const int latin = first_letter_bottom(*grid, image, 0);
    QVERIFY(latin > 0);
    QCOMPARE(first_letter_bottom(*grid, image, 2), latin);
    QCOMPARE(first_letter_bottom(*grid, image, 1), latin);
}

QTEST_MAIN(TestRowGrid)
#include "tst_row_grid.moc"
