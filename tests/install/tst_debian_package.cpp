// Builds the Debian package from this build, as `cpack -G DEB` does for a release, and
// reads its control fields and contents back.

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the program in the given folder for up to two minutes and returns its standard output. On
// timeout, crash or a nonzero exit it returns "FAILED: " followed by its error and output, and
// callers test for that prefix.
QString output_of(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(program, arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("FAILED: ") +
               QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

} // namespace

class TestDebianPackage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void control_fields();
    void contents_data();
    void contents();

private:
    // Prints one control field of the built package, trimmed of its trailing line break.
    QString field(const QString& name) {
        return output_of("dpkg-deb", {"--field", m_deb, name}, m_dir.path()).trimmed();
    }
    QTemporaryDir m_dir;
    QString m_deb;
};

void TestDebianPackage::initTestCase() {
    // CPACK_COMMAND, BUILD_DIR and BREVIK_VERSION come from the build as compile definitions. The
    // package is written into the temporary folder.
    const QString made =
        output_of(QStringLiteral(CPACK_COMMAND),
                  {"-G", "DEB", "--config", BUILD_DIR "/CPackConfig.cmake", "-B", m_dir.path()},
                  m_dir.path());
    QVERIFY2(!made.startsWith("FAILED"), qPrintable(made));
    const QStringList debs = QDir(m_dir.path()).entryList({"*.deb"});
    // Exactly one package is expected, named with the build's version and the amd64 architecture.
    QCOMPARE(debs, QStringList{"brevik_" BREVIK_VERSION "_amd64.deb"});
    m_deb = m_dir.filePath(debs.constFirst());
}

void TestDebianPackage::control_fields() {
    QCOMPARE(field("Package"), "brevik");
    QCOMPARE(field("Version"), BREVIK_VERSION);
    QStringList depends;
    // Keeps the first word of each entry, so "pkg (>= 1.0)" yields "pkg".
    for (const QString& entry : field("Depends").split(", "))
        depends << entry.section(' ', 0, 0);
    // What the program and its modules link, found from their files, and the plugins and
    // fonts it loads by name at run time; nothing needed only for building.
    for (const char* package :
         {"libqt6widgets6", "libqt6sql6", "libqt6printsupport6", "libqt6charts6",
          "libqt6sql6-sqlite", "libqt6sql6-psql", "fonts-liberation", "libarchive13"})
        QVERIFY2(depends.contains(package), package);
    // No package whose name contains "-dev" may appear among the dependencies.
    QVERIFY2(depends.filter("-dev").isEmpty(), qPrintable(depends.join(", ")));
}

void TestDebianPackage::contents_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("program") << "./usr/bin/brevik";
    QTest::newRow("charts module") << "./usr/lib/brevik/libbrevik_charts.so";
    QTest::newRow("print module") << "./usr/lib/brevik/libbrevik_print.so";
    QTest::newRow("shipped folder") << "./usr/share/brevik/General/hotdrill.kbt";
    QTest::newRow("launcher") << "./usr/share/applications/com.example.brevik.desktop";
    QTest::newRow("metainfo") << "./usr/share/metainfo/com.example.brevik.metainfo.xml";
    QTest::newRow("mime type") << "./usr/share/mime/packages/com.example.brevik.xml";
    QTest::newRow("icon") << "./usr/share/icons/hicolor/256x256/apps/com.example.brevik.png";
}

void TestDebianPackage::contents() {
    QFETCH(QString, file);
    // Listed once and kept for every data row. Matching a leading space and a trailing line break
    // requires the whole path at the end of a listing line.
    static const QString listing = output_of("dpkg-deb", {"--contents", m_deb}, m_dir.path());
    QVERIFY2(listing.contains(' ' + file + '\n'), qPrintable(file));
}

QTEST_GUILESS_MAIN(TestDebianPackage)
#include "tst_debian_package.moc"
