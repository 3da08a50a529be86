#include "keys/KeyNames.h"

#include <QTest>

class TestKeyNames : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void unnamed_codes_are_empty();
    void prefixes_data();
    void prefixes();
};

void TestKeyNames::names_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("cancel") << 3 << "Cancel";
    QTest::newRow("clear keypad 5") << 12 << "Clear";
    QTest::newRow("oem clear") << 254 << "Clear";
    QTest::newRow("capslock") << 20 << "Capslock";
    QTest::newRow("pageup") << 33 << "Pageup";
    QTest::newRow("printscreen") << 44 << "PrintScreen";
    QTest::newRow("digit 1") << 49 << "1";
    QTest::newRow("keypad 1") << 97 << "#1";
    QTest::newRow("letter A") << 65 << "A";
    QTest::newRow("Z") << 90 << "Z";
    QTest::newRow("left windows") << 91 << "Windows menu";
    QTest::newRow("right windows") << 92 << "Windows menu";
    QTest::newRow("application") << 93 << "Application key";
    QTest::newRow("keypad separator") << 108 << ",";
    QTest::newRow("comma") << 188 << ",";
    QTest::newRow("add") << 107 << "Add";
    QTest::newRow("F1") << 112 << "F1";
    QTest::newRow("F24") << 135 << "F24";
    QTest::newRow("numlock") << 144 << "Num Lock";
    QTest::newRow("scroll") << 145 << "Scroll";
    QTest::newRow("backslash") << 220 << "\\";
    QTest::newRow("quote") << 222 << "'";
    QTest::newRow("erase eof") << 249 << "Erase EOF";
    QTest::newRow("PA1") << 253 << "PA1";
}

void TestKeyNames::names() {
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(keys::key_name(code), name);
}

void TestKeyNames::unnamed_codes_are_empty() {
    for (int code : {0, 1, 2, 16, 17, 18, 58, 64, 94, 95, 136, 143, 146, 185, 252, 255, 256, 65535})
        QVERIFY2(keys::key_name(code).isEmpty(), qPrintable(QString::number(code)));
}

void TestKeyNames::prefixes_data() {
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("none") << false << false << false << "";
    QTest::newRow("shift") << true << false << false << "Shift";
    QTest::newRow("alt") << false << true << false << "Alt";
    QTest::newRow("alt shift") << true << true << false << "Alt+Shift";
    QTest::newRow("ctrl") << false << false << true << "Ctrl";
    QTest::newRow("ctrl shift") << true << false << true << "Ctrl+Shift";
    QTest::newRow("ctrl alt") << false << true << true << "Ctrl+Alt";
    QTest::newRow("all") << true << true << true << "Ctrl+Alt+Shift";
}

void TestKeyNames::prefixes() {
    QFETCH(bool, shift);
    QFETCH(bool, alt);
    QFETCH(bool, ctrl);
    QFETCH(QString, prefix);
    QCOMPARE(keys::modifier_prefix({shift, alt, ctrl}), prefix);
}

QTEST_APPLESS_MAIN(TestKeyNames)
#include "tst_key_names.moc"
