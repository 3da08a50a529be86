// Exporting and importing a large test group against `zip -r` and `unzip` of the same
// folder on the same machine, in one run: 5,000 custom keys, 500 scenario questions and
// 200 MB of pictures (incompressible, as photographs and screenshots are). Also the peak
// memory of the process, which must not grow with the group: the archive is streamed.
//   exchange_bench
#include "BenchSmoke.h"
#include "store/GroupArchive.h"
#include "support/GroupDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

// A smoke run shrinks the group to 50 keys, 5 scenarios and 4 pictures, which is enough to go
// through export, import, zip and unzip once.
const int key_count = bench_size(5000, 50);
const int scenario_count = bench_size(500, 5);
const int picture_count = bench_size(400, 4);
// Each picture is made from eight 64 KiB pieces, so it is never held in memory whole.
constexpr int picture_size = 512 * 1024; // 400 of them: 200 MiB

// getrusage gives the process's peak resident size so far. That peak never falls, so peak_after
// minus peak_before is how far export and import raised it above what making the group had already
// reached.
long peak_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Quotes text as an SQL literal by doubling each single quote, so O'Neil becomes 'O''Neil'.
QString sql(const QString& text) {
    return '\'' + QString(text).replace('\'', "''") + '\'';
}

// The pictures are written in small pieces, so making them costs no memory either.
void make_group(const QString& folder) {
    QDir().mkpath(folder + "/images/charts");
    // Each row is a whole INSERT statement, handed to make_group_database to build the group's
    // database file.
    QStringList rows;
    // Keys cycle through F1 to F24, 9 categories and 5 types; for example, k = 30 gives
    // Ctrl+Alt+F7, Orders 3 and Entry 0.
    for (int k = 0; k < key_count; ++k)
        rows << QString("INSERT INTO tblKeys (displayname,keys,category,type) VALUES (%1,%2,%3,%4)")
                    .arg(sql(QString("Key %1, \"desk\"").arg(k)),
                         sql("Ctrl+Alt+F" + QString::number(k % 24 + 1)),
                         sql("Orders " + QString::number(k % 9)),
                         sql("Entry " + QString::number(k % 5)));
    // Scenario s points at chart s % picture_count, so 500 scenarios share 400 pictures: s = 401
    // uses chart1.jpg. qMax keeps the modulo away from zero. The repeated texts make each row
    // long.
    for (int s = 0; s < scenario_count; ++s)
        rows << QString("INSERT INTO tblScenarios (displayname,category,type,optiontype,imagepath,"
                        "imagefile,choice1,choice2,scenario,reason) VALUES (%1,'Markets','Opening',"
                        "'Choice','ROOT\\charts\\',%2,'Buy','Sell',%3,%4)")
                    .arg(sql(QString("Scenario %1").arg(s)),
                         sql(QString("chart%1.jpg").arg(s % qMax(picture_count, 1))),
                         sql(QString("The market opens %1 points lower. ").arg(s).repeated(8)),
                         sql(QString("Because the spread widens. ").repeated(6)));
    test_support::make_group_database(folder + "/hotdrill.kbt", rows);
    QFile cfg(folder + "/category.cfg");
    cfg.open(QIODevice::WriteOnly);
    cfg.write("[runas]\nX1=Y\n");
    // A fixed seed makes every run write the same bytes, and random bytes leave zip nothing to
    // compress.
    QRandomGenerator random(42);
    // Uninitialized is enough because fillRange overwrites every byte before each write.
    QByteArray piece(64 * 1024, Qt::Uninitialized);
    for (int p = 0; p < picture_count; ++p) {
        QFile picture(folder + QString("/images/charts/chart%1.jpg").arg(p));
        picture.open(QIODevice::WriteOnly);
        for (int done = 0; done < picture_size; done += piece.size()) {
            // fillRange counts 32-bit words, so 64 KiB / 4 = 16,384 words fill the piece exactly.
            random.fillRange(reinterpret_cast<quint32*>(piece.data()), piece.size() / 4);
            picture.write(piece);
        }
    }
}

// Returns the tool's wall time in milliseconds, or -1 when it fails to finish within ten minutes
// or exits with a non-zero code.
double run_tool(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess p;
    p.setWorkingDirectory(folder);
    QElapsedTimer t;
    t.start();
    p.start(program, arguments);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     p.readAllStandardError().constData());
        return -1;
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // The group sits under src/ so that zip, run from src/, stores it as Desk/..., the same names
    // the export archives.
    const QString group = dir.filePath("src/Desk");
    make_group(group);
    // This is taken after the group is made, so the memory used to make it counts as "before".
    const long peak_before = peak_kib();

    const QString archive = dir.filePath("Desk.brevikgroup");
    QElapsedTimer t;
    t.start();
    const platform::Result written = store::GroupArchive::write(group, "Desk", "2.0.0.14", archive);
    const double export_ms = t.nsecsElapsed() / 1e6;
    if (!written) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(written.error));
        return 1;
    }
    const QString program = dir.filePath("program");
    QDir().mkpath(program);
    t.restart();
    // inspect fills the manifest from the archive, and install then unpacks into program/ under
    // the manifest's name. The import time covers both steps.
    store::GroupManifest manifest;
    platform::Result imported = store::GroupArchive::inspect(archive, manifest);
    if (imported)
        imported = store::GroupArchive::install(archive, manifest, program, manifest.name);
    const double import_ms = t.nsecsElapsed() / 1e6;
    if (!imported) {
        std::fprintf(stderr, "import failed: %s\n", qPrintable(imported.error));
        return 1;
    }
    const long peak_after = peak_kib();

    const double zip_ms =
        run_tool("zip", {"-r", "-q", dir.filePath("Desk.zip"), "Desk"}, dir.filePath("src"));
    QDir().mkpath(dir.filePath("unzipped"));
    const double unzip_ms = run_tool(
        "unzip", {"-q", dir.filePath("Desk.zip"), "-d", dir.filePath("unzipped")}, dir.path());
    // A failed tool leaves no ratio to print, so the run fails.
    if (zip_ms < 0 || unzip_ms < 0)
        return 1;

    // The unpacked size comes from the manifest; both archive sizes are read from the files on
    // disk.
    const double mib = double(manifest.total_size()) / (1024 * 1024);
    std::printf("group: %d keys, %d scenarios, %d pictures, %.1f MiB unpacked; archive %.1f MiB "
                "(zip -r: %.1f MiB)\n",
                key_count, scenario_count, picture_count, mib,
                QFileInfo(archive).size() / 1048576.0,
                QFileInfo(dir.filePath("Desk.zip")).size() / 1048576.0);
    std::printf("export %.0f ms, zip -r %.0f ms: %.2fx (at most 1.5x)\n", export_ms, zip_ms,
                export_ms / zip_ms);
    std::printf("import %.0f ms, unzip %.0f ms: %.2fx (at most 1.5x)\n", import_ms, unzip_ms,
                import_ms / unzip_ms);
    std::printf("peak memory: %ld KiB before, %ld KiB after export and import (+%ld KiB)\n",
                peak_before, peak_after, peak_after - peak_before);
    return 0;
}
