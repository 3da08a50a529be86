// Builds the shipped program folder from the readable sources in data/: group databases
// from their SQL seed scripts, and every picture (charts, logos, button glyphs) drawn
// here, so the repository holds no binary database and no binary picture.

#include "platform/FileOps.h"
#include "platform/TextFile.h"
#include "store/Schema.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace {

// Prints the message to standard error and returns false, so a caller can write `ok = fail(...)`
// or `x || fail(...)` and keep the false result.
bool fail(const QString& message) {
    std::fprintf(stderr, "makedata: %s\n", qPrintable(message));
    return false;
}

// Splits a seed script into statements. A line whose trimmed text starts with "--" is dropped
// whole. Other lines gather, newline-joined, until a line whose trimmed text ends in ';' closes
// the statement. So "a; b;" on one line stays one statement, and text after the last ';' is never
// returned.
QStringList seed_statements(const QString& file) {
    QStringList statements;
    QString current;
    for (const QString& line : platform::read_lines(file)) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        current += line + '\n';
        if (line.trimmed().endsWith(';')) {
            statements << current.trimmed();
            current.clear();
        }
    }
    return statements;
}

// Builds a fresh SQLite file: the schema statements run first, then the seed's. A failing
// statement is printed with its text, and the rest still run, so one pass reports every error.
bool make_database(const QString& seed, const QString& target) {
    // Removing the old file means the schema never meets tables left from an earlier build.
    QFile::remove(target);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "makedata");
        db.setDatabaseName(target);
        if (!db.open())
            return fail("cannot create " + target);
        // The query and database handles live in this block so they are gone before removeDatabase
        // drops the "makedata" connection.
        QSqlQuery q(db);
        for (const QString& s : store::schema_statements() + seed_statements(seed))
            if (!q.exec(s))
                ok = fail(target + ": " + q.lastError().text() + "\n" + s);
        db.close();
    }
    QSqlDatabase::removeDatabase("makedata");
    return ok;
}

// A candlestick chart of a seeded random walk with a drift, the shape of a scenario.
QImage price_chart(quint32 seed, double drift, const QString& title) {
    // The generator has a fixed seed, so every build draws the same chart.
    QImage image(480, 300, QImage::Format_RGB32);
    image.fill(QColor(16, 20, 28));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator rng(seed);
    // The leading 100 is the open of the first candle. Each later candle opens at the previous
    // close.
    QList<double> closes{100};
    QList<double> highs, lows, opens;
    for (int i = 0; i < 60; ++i) {
        const double open = closes.last();
        // The first 30 candles move by drift plus noise in [-0.8, 0.8). After that a negative
        // drift is multiplied by -2. With -0.1 the chart falls about 0.1 a candle, then climbs
        // about 0.2 a candle.
        const double close =
            open + drift * (i < 30 ? 1 : (drift < 0 ? -2 : 1)) + (rng.generateDouble() - 0.5) * 1.6;
        opens << open;
        closes << close;
        highs << qMax(open, close) + rng.generateDouble() * 0.8;
        lows << qMin(open, close) - rng.generateDouble() * 0.8;
    }
    // Dropping the starting 100 lines closes[i] up with opens[i].
    closes.removeFirst();
    const double top = *std::max_element(highs.begin(), highs.end()) + 1;
    const double bottom = *std::min_element(lows.begin(), lows.end()) - 1;
    // Maps a price so that top lands at y 30 and bottom at y 280. The margin of 1 on each side
    // keeps wicks off the edges.
    auto y = [&](double v) { return 30 + (top - v) / (top - bottom) * 250; };
    p.setPen(QColor(50, 58, 72));
    for (int g = 0; g < 5; ++g)
        p.drawLine(40, 30 + g * 62, 470, 30 + g * 62);
    for (int i = 0; i < 60; ++i) {
        // Candles sit 7 px apart, so the 60th is at x 458, inside the grid's right end at 470.
        const double x = 45 + i * 7;
        const bool up = closes[i] >= opens[i];
        const QColor c = up ? QColor(38, 166, 91) : QColor(232, 65, 66);
        p.setPen(c);
        p.drawLine(QPointF(x, y(highs[i])), QPointF(x, y(lows[i])));
        // The body is at least 1 px tall, so a candle with open equal to close still shows.
        p.fillRect(QRectF(x - 2.5, y(qMax(opens[i], closes[i])), 5,
                          qMax(1.0, y(qMin(opens[i], closes[i])) - y(qMax(opens[i], closes[i])))),
                   c);
    }
    p.setPen(Qt::white);
    p.setFont(QFont("Liberation Sans", 12, QFont::Bold));
    p.drawText(QRect(10, 4, 460, 22), Qt::AlignLeft, title);
    return image;
}

// A fixed two-sided book: bids on the left half, asks on the right, with a 2 px gap between them.
// The third bid row gets a brighter green.
QImage level2_picture() {
    QImage image(480, 300, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setFont(QFont("Liberation Mono", 11));
    const char* bids[] = {"ARCA  24.99   800", "NSDQ  24.99  1200", "BATS  24.98 50000",
                          "EDGX  24.97   300", "NYSE  24.96   900"};
    const char* asks[] = {"NSDQ  25.00   500", "ARCA  25.01   700", "BATS  25.02   400",
                          "EDGA  25.03  1100", "NYSE  25.05   600"};
    p.fillRect(0, 0, 480, 26, QColor(40, 40, 60));
    p.setPen(Qt::white);
    p.drawText(10, 18, "Level 2   XYZ   Last 25.00");
    for (int i = 0; i < 5; ++i) {
        p.fillRect(0, 30 + i * 24, 239, 22, i == 2 ? QColor(0, 90, 0) : QColor(0, 40, 0));
        p.fillRect(241, 30 + i * 24, 239, 22, QColor(60, 0, 0));
        p.setPen(Qt::white);
        p.drawText(10, 46 + i * 24, bids[i]);
        p.drawText(251, 46 + i * 24, asks[i]);
    }
    return image;
}

// With small set, the picture is a gradient bar with the name centred at half the height in
// points. Otherwise it is a 180 px gradient disc centred across the top, with a rising line over
// it and the name below at y 250.
QImage logo(int w, int h, bool small) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, w, 0);
    g.setColorAt(0, QColor(31, 59, 99));
    g.setColorAt(1, QColor(58, 110, 165));
    if (small) {
        p.fillRect(image.rect(), g);
        p.setPen(Qt::white);
        p.setFont(QFont("Liberation Serif", h / 2, QFont::Bold, true));
        p.drawText(image.rect(), Qt::AlignCenter, "Brevik");
        return image;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRect(w / 2 - 90, 60, 180, 180));
    p.setPen(QPen(Qt::white, 6));
    QPainterPath arrow;
    arrow.moveTo(w / 2 - 60, 200);
    arrow.lineTo(w / 2 - 20, 150);
    arrow.lineTo(w / 2 + 10, 170);
    arrow.lineTo(w / 2 + 60, 100);
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow);
    p.setPen(QColor(31, 59, 99));
    p.setFont(QFont("Liberation Serif", 36, QFont::Bold, true));
    p.drawText(QRect(0, 250, w, 60), Qt::AlignCenter, "Brevik");
    return image;
}

// 20 x 20 button glyphs: a coloured shape that says what the button does.
QImage glyph(const QString& name) {
    // Names are matched exactly. "run" and "Test" share the triangle, "Delete" and "Cancel" share
    // the red cross, and any other name gets the eye drawn in the last branch.
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(31, 59, 99), 2.5);
    p.setPen(pen);
    if (name == "run" || name == "Test") {
        p.setBrush(QColor(38, 166, 91));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(5, 3), QPointF(17, 10), QPointF(5, 17)}));
    } else if (name == "new") {
        p.drawLine(10, 3, 10, 17);
        p.drawLine(3, 10, 17, 10);
    } else if (name == "Modify") {
        p.drawLine(4, 16, 16, 4);
        p.drawLine(3, 17, 6, 17);
    } else if (name == "Delete" || name == "Cancel") {
        p.setPen(QPen(QColor(200, 40, 40), 2.5));
        p.drawLine(4, 4, 16, 16);
        p.drawLine(16, 4, 4, 16);
    } else if (name == "Up") {
        p.drawPolyline(QPolygonF({QPointF(4, 13), QPointF(10, 6), QPointF(16, 13)}));
    } else if (name == "Down") {
        p.drawPolyline(QPolygonF({QPointF(4, 7), QPointF(10, 14), QPointF(16, 7)}));
    } else if (name == "Exit") {
        p.drawRect(3, 3, 9, 14);
        p.drawLine(9, 10, 18, 10);
    } else if (name == "Save") {
        p.drawRect(3, 3, 14, 14);
        p.fillRect(6, 3, 8, 5, QColor(31, 59, 99));
    } else if (name == "Print") {
        p.drawRect(3, 8, 14, 7);
        p.drawRect(6, 3, 8, 5);
    } else if (name == "Web") {
        p.drawEllipse(3, 3, 14, 14);
        p.drawLine(3, 10, 17, 10);
    } else if (name == "Help") {
        p.setFont(QFont("Liberation Sans", 12, QFont::Bold));
        p.drawText(image.rect(), Qt::AlignCenter, "?");
    } else { // Preview
        p.drawEllipse(3, 6, 14, 8);
        p.setBrush(QColor(31, 59, 99));
        p.drawEllipse(8, 8, 4, 4);
    }
    return image;
}

bool save(const QImage& image, const QString& path) {
    // Makes the parent folder first, so nested paths such as images/charts/ can be written. QImage
    // picks the format from the file suffix.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path) || fail("cannot write " + path);
}

// The && chain stops at the first failed save, so later pictures are then not written.
bool make_pictures(const QString& out) {
    const QString images = out + "/General/images/";
    bool ok =
        save(price_chart(7, 0.25, "XYZ  1 min  gap up"), images + "gap_up.jpg") &&
        save(level2_picture(), images + "level2.jpg") &&
        save(price_chart(11, 0.05, "ABC  5 min  range break"), images + "charts/breakout.jpg") &&
        save(price_chart(13, -0.1, "ABC  5 min  failed break"), images + "charts/fade.jpg") &&
        save(price_chart(17, 0.3, "QRS  5 min  trend day"), images + "charts/trend.jpg") &&
        save(price_chart(19, 0.45, "SQZ  1 min  squeeze"), images + "charts/squeeze.jpg");
    const QString skin = out + "/Skins/Default/images/";
    ok = ok && save(logo(120, 40, true), skin + "logosm.bmp") &&
         save(logo(521, 400, false), skin + "logo.jpg") &&
         save(logo(200, 80, true), out + "/Reports/logo.jpg");
    // Each glyph is saved under its own name as a .bmp in the skin's images folder.
    for (const char* name : {"Preview", "run", "new", "Modify", "Delete", "Up", "Down", "Exit",
                             "Save", "Test", "Print", "Web", "Cancel", "Help"})
        ok = ok && save(glyph(name), skin + name + ".bmp");
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // A QGuiApplication is created before anything else so QPainter can draw text into the images.
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return fail("usage: makedata SOURCE_DATA_DIR OUTPUT_DIR"), 2;
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    // Clearing the output first keeps files from an earlier run out of the new folder.
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    bool ok = platform::copy_folder(source, out) || fail("cannot copy " + source);
    // The build file copied along with the sources is not part of the program folder.
    QFile::remove(out + "/CMakeLists.txt");
    // Groups live directly in the program folder, each with a database built from its seed.
    const QString groups = out + "/groups/";
    // Each folder under groups/ is copied up to the top level and loses its seed copy. Its
    // hotdrill.kbt is built from the seed still under groups/. Putting `&& ok` last makes every
    // group get built even after an earlier one fails.
    for (const QString& group : QDir(groups).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        ok = platform::copy_folder(groups + group, out + "/" + group) && ok;
        QFile::remove(out + "/" + group + "/seed.sql");
        ok = make_database(groups + group + "/seed.sql", out + "/" + group + "/hotdrill.kbt") && ok;
    }
    // groups/ is removed only after every seed has been read from it.
    QDir(groups).removeRecursively();
    ok = make_pictures(out) && ok;
    // Exits with 1 if any step failed, even though later steps still ran.
    return ok ? 0 : 1;
}
