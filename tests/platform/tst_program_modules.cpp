// Where the program finds the folders it ships (beside it in the build tree, in its
// installation prefix, or where the build made them) and the modules it loads on first use.
#include "platform/Paths.h"
#include "platform/PrintModule.h"
#include "platform/ProgramModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QUuid>

class TestProgramModules : public QObject {
    Q_OBJECT
private slots:
    // Each row says which of the three folders exist and which one the lookup must return: the
    // first that exists, in the order beside, prefix, build; with none of them, nothing.
    void folder_found_beside_then_in_prefix_then_in_build_data();
    void folder_found_beside_then_in_prefix_then_in_build();
    void module_function_resolves_from_the_build();
    void missing_module_or_function_says_why();
};

void TestProgramModules::folder_found_beside_then_in_prefix_then_in_build_data() {
    QTest::addColumn<bool>("beside");
    QTest::addColumn<bool>("prefix");
    QTest::addColumn<bool>("built");
    QTest::addColumn<QString>("found");
    QTest::newRow("all three") << true << true << true << "beside";
    QTest::newRow("prefix and build") << false << true << true << "prefix";
    QTest::newRow("build only") << false << false << true << "built";
    QTest::newRow("none") << false << false << false << "";
}

void TestProgramModules::folder_found_beside_then_in_prefix_then_in_build() {
    QFETCH(bool, beside);
    QFETCH(bool, prefix);
    QFETCH(bool, built);
    QFETCH(QString, found);
    // A fresh random name means no folder left behind by another row or run can be found in place
    // of the ones made here.
    const QString name = "brevik-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QDir exe_dir(QCoreApplication::applicationDirPath());
    // The prefix folder is one level above the executable's folder. The build folder lies under
    // the temporary directory and is handed to program_folder_of as its second argument.
    const QMap<QString, QString> folders{{"beside", exe_dir.filePath(name)},
                                         {"prefix", exe_dir.filePath("../" + name)},
                                         {"built", QDir::temp().filePath(name)}};
    for (const auto& [kind, wanted] : {std::pair{"beside", beside}, std::pair{"prefix", prefix},
                                       std::pair{"built", built}})
        if (wanted)
            QVERIFY(QDir().mkpath(folders[kind]));
    // The lookup runs before any folder is removed, since it must see them on disk.
    const QString result = platform::program_folder_of(name, folders["built"]);
    // Cleanup comes before the comparison, because a failing QCOMPARE returns from the test and
    // would leave the folders behind.
    for (const QString& folder : folders)
        QDir(folder).removeRecursively();
    // The expected value is an absolute path ending in '/', or a null string when no folder
    // exists. For example, the "prefix and build" row expects the "../name" folder resolved to an
    // absolute path, plus the slash.
    QCOMPARE(result, found.isEmpty() ? QString()
                                     : QDir(folders[found]).absolutePath() + QLatin1Char('/'));
}

void TestProgramModules::module_function_resolves_from_the_build() {
    platform::ProgramModule module(QStringLiteral("brevik_print"));
    // On failure the module's error text is printed, so a load that fails says why.
    QVERIFY2(module.resolve_as<platform::PrintHtml>("brevik_print_html"),
             qPrintable(module.error()));
}

void TestProgramModules::missing_module_or_function_says_why() {
    platform::ProgramModule missing(QStringLiteral("brevik_nothing"));
    // Two failures are told apart: an unknown module must be named in the error, and a known
    // module lacking the function must name the function.
    QVERIFY(!missing.resolve("brevik_print_html"));
    QVERIFY2(missing.error().contains("brevik_nothing"), qPrintable(missing.error()));
    platform::ProgramModule print(QStringLiteral("brevik_print"));
    QVERIFY(!print.resolve("brevik_no_such_function"));
    QVERIFY2(print.error().contains("brevik_no_such_function"), qPrintable(print.error()));
}

QTEST_GUILESS_MAIN(TestProgramModules)
#include "tst_program_modules.moc"
