/*
 * Checks the row grid that platform::make_row_grid builds. A row whose text mixes scripts, drawn
 * partly with a fallback font, must put its first Latin letter at the same height in the cell as
 * plain Latin rows. Home and End must move the current row to the first and last row. The height
 * is measured by first_letter_bottom on a grab of the viewport: it finds the lowest dark pixel in
 * a strip one "O" wide plus four pixels, counted from the cell's top.
 */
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
    // The background is sampled one pixel inside the cell's top-right corner, well away from the
    // short text drawn at the left of the stretched column.
    const QRgb background = image.pixel(cell.right() - 1, cell.top() + 1);
    int bottom = -1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x < cell.left() + letter + 4; ++x)
            if (qGray(image.pixel(x, y)) < qGray(background) - 96)
                bottom = y;
    // The offset is taken from the cell's own top, so rows at different heights in the grid
    // compare directly; -1 means nothing was inked.
    return bottom < 0 ? -1 : bottom - cell.top();
}

} // namespace

class TestRowGrid : public QObject {
    Q_OBJECT
private slots:
    void rows_share_one_baseline_data();
    void rows_share_one_baseline();
    void home_and_end_go_to_the_first_and_last_row();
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
    // Without such a font the fallback glyphs could not be drawn as intended, so the test fails
    // with a message instead of measuring.
    QVERIFY2(!QFontDatabase::families(QFontDatabase::Japanese).isEmpty(),
             "no font for Japanese and Chinese: the set-up installs fonts-droid-fallback");
    QWidget window;
    QTableWidget* grid = platform::make_row_grid(&window, "grdTests", "hint");
    grid->setColumnCount(1);
    grid->setRowCount(3);
    grid->horizontalHeader()->setStretchLastSection(true);
    // Every row gets the same fixed height, so an equal offset from a cell's top means an equal
    // baseline.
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
    // A positive result proves a letter was found; two rows that both found nothing would
    // otherwise compare equal.
    QVERIFY(latin > 0);
    // The two Latin rows are compared first, so a mismatch in the mixed row is not blamed on the
    // measurement itself.
    QCOMPARE(first_letter_bottom(*grid, image, 2), latin);
    QCOMPARE(first_letter_bottom(*grid, image, 1), latin);
}

void TestRowGrid::home_and_end_go_to_the_first_and_last_row() {
    QWidget window;
    QTableWidget* grid = platform::make_row_grid(&window, "grdRows", {});
    grid->setColumnCount(2);
    grid->setRowCount(10);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 2; ++c)
            grid->setItem(r, c, new QTableWidgetItem(QString::number(r * 10 + c)));
    window.show();
    grid->setFocus();
    // The test starts in the middle row and the second column. End must reach row 9 and leave
    // exactly one whole row selected.
    grid->setCurrentCell(5, 1);
    QTest::keyClick(grid, Qt::Key_End);
    QCOMPARE(grid->currentRow(), 9);
    QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
    QTest::keyClick(grid, Qt::Key_Home);
    QCOMPARE(grid->currentRow(), 0);
    // Down moving to row 1 shows that Home set the current index to row 0, not merely the view's
    // scroll position.
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(grid->currentRow(), 1);
}

QTEST_MAIN(TestRowGrid)
#include "tst_row_grid.moc"
