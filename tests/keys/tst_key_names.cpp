#include "keys/KeyNames.h"
#include "platform/KeyboardLayout.h"

#include <QTest>

namespace {

// One key as the X server describes it: its keycode, the character of its first shift
// level in the active layout and the kind of that layout, with the Qt key of the event
// (which changes with Shift and AltGr, so the name must not follow it).
struct LayoutCase {
    quint32 scan;
    int qt_key;
    bool keypad;
    QString unshifted;
    QString kind; // "us": US or a variant; "latin": other Latin layouts; "script": other scripts
};

QString name_of(const LayoutCase& key) {
    platform::KeyEventFacts facts{key.qt_key, key.keypad, key.scan, false, {}};
    facts.layout = {true, char32_t(key.unshifted.toUcs4().value(0)), key.kind != "script",
                    key.kind == "us"};
    return keys::key_name(platform::virtual_key(facts));
}

// A Russian group then a US one, with a few keys each: ф, х and . on the A, [ and / places.
platform::KeyboardLayout russian_and_us() {
    platform::KeyboardLayout::Characters ru{}, us{};
    const QString russian = QStringLiteral("йцукенгшщзфывапролджэячсмитьбю");
    const QString latin = QStringLiteral("qwertyuiopasdfghjkl;'zxcvbnm,.");
    const quint32 places[] = {24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 38, 39, 40, 41, 42,
                              43, 44, 45, 46, 47, 48, 52, 53, 54, 55, 56, 57, 58, 59, 60};
    for (int i = 0; i < 30; ++i) {
        ru[places[i]] = russian[i].unicode();
        us[places[i]] = latin[i].unicode();
    }
    ru[34] = U'х';
    us[34] = U'[';
    ru[61] = U'.';
    us[61] = U'/';
    return platform::KeyboardLayout({ru, us}, {"ru", "us"});
}

} // namespace

class TestKeyNames : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void unnamed_codes_are_empty();
    void prefixes_data();
    void prefixes();
    void names_by_layout_data();
    void names_by_layout();
    void layouts_of_symbols_data();
    void layouts_of_symbols();
    void the_active_group_names_the_key();
    void layout_kinds_data();
    void layout_kinds();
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

void TestKeyNames::names_by_layout_data() {
    QTest::addColumn<quint32>("scan");
    QTest::addColumn<int>("qt_key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<QString>("unshifted");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    const auto row = [](const char* tag, quint32 scan, int qt_key, const char* unshifted,
                        const char* kind, const char* name, bool keypad = false) {
        QTest::newRow(tag) << scan << qt_key << keypad << QString(unshifted) << QString(kind)
                           << QString(name);
    };
    // Scan codes are X keycodes: 24 is the US Q place, 38 A, 52 Z, 10 the digit 1, 94 the
    // key left of Z, 91 the keypad's decimal key. The Qt key is what the event would carry
    // with Shift or AltGr held, where that differs.
    // Layouts of other scripts: the 26 letter places are the US letters, whatever they type.
    row("gr ; at Q", 24u, int(Qt::Key_Colon), ";", "script", "Q");
    row("il / at Q", 24u, int(Qt::Key_Q), "/", "script", "Q");
    row("il ' at W", 25u, int(Qt::Key_W), "'", "script", "W");
    row("bg , at Q", 24u, int(Qt::Key_Comma), ",", "script", "Q");
    row("th vowel sign at Y", 29u, 0x0E31, "\u0E31", "script", "Y");
    row("th nothing at U", 30u, 0, "", "script", "U");
    row("ara with shift at A", 38u, int(Qt::Key_BracketRight), "\u0634", "script", "A");
    row("ru ef at A", 38u, 0x0424, "\u0444", "script", "A");
    // ... and their other keys go by their place, or by + , - . where they type one.
    row("ru ha at [", 34u, 0x0425, "\u0445", "script", "[");
    row("ru . at /", 61u, int(Qt::Key_Comma), ".", "script", ".");
    row("ru / left of Z", 94u, int(Qt::Key_Bar), "/", "script", "/");
    row("il ] at [", 34u, int(Qt::Key_BracketRight), "]", "script", "[");
    row("th digit row", 10u, 0x0E45, "\u0E45", "script", "1");
    // Latin layouts: the letter on the key, in either case; ı is I.
    row("fr a at Q", 24u, int(Qt::Key_A), "a", "latin", "A");
    row("fr m at ;", 47u, int(Qt::Key_M), "m", "latin", "M");
    row("de z at Y", 29u, int(Qt::Key_Z), "z", "latin", "Z");
    row("tr dotless i", 31u, int(Qt::Key_I), "\u0131", "latin", "I");
    row("tr i with shift", 48u, 0x0130, "i", "latin", "I");
    row("colemak o at ;", 47u, int(Qt::Key_O), "o", "us", "O");
    // + , - . are the same four codes everywhere.
    row("de + at ]", 35u, int(Qt::Key_Asterisk), "+", "latin", "=");
    row("de - at /", 61u, int(Qt::Key_Underscore), "-", "latin", "-");
    row("fr , at M", 58u, int(Qt::Key_Question), ",", "latin", ",");
    row("be - at =", 21u, int(Qt::Key_Underscore), "-", "latin", "-");
    row("colemak - left of Z", 94u, int(Qt::Key_Underscore), "-", "us", "-");
    // US layouts name their punctuation by the character it types.
    row("dvorak ' at Q", 24u, int(Qt::Key_QuoteDbl), "'", "us", "'");
    row("dvorak / at [", 34u, int(Qt::Key_Question), "/", "us", "/");
    row("dvorak ; at Z", 52u, int(Qt::Key_Colon), ";", "us", ";");
    row("dvorak [ at -", 20u, int(Qt::Key_BraceLeft), "[", "us", "[");
    row("dvorak = at ]", 35u, int(Qt::Key_Plus), "=", "us", "=");
    // Elsewhere other characters keep the name of their place.
    row("de u umlaut at [", 34u, int(Qt::Key_Udiaeresis), "\u00FC", "latin", "[");
    row("de sharp s at -", 20u, int(Qt::Key_Question), "\u00DF", "latin", "-");
    row("gb # at \\", 51u, int(Qt::Key_AsciiTilde), "#", "latin", "\\");
    row("es ' at -", 20u, int(Qt::Key_Question), "'", "latin", "-");
    row("fr ; at ,", 59u, int(Qt::Key_Period), ";", "latin", ",");
    row("be = at /", 61u, int(Qt::Key_Plus), "=", "latin", "/");
    // The digit row is digits, whatever a layout types there.
    row("fr - at 6", 15u, int(Qt::Key_6), "-", "latin", "6");
    row("cz + at 1", 10u, int(Qt::Key_1), "+", "latin", "1");
    row("fr e acute at 2", 11u, int(Qt::Key_2), "\u00E9", "latin", "2");
    // The key left of Z goes by what it types unshifted; Shift cannot change its name.
    row("iso < with shift", 94u, int(Qt::Key_Greater), "<", "latin", ",");
    row("gb \\ left of Z", 94u, int(Qt::Key_Bar), "\\", "latin", "\\");
    row("hu i acute left of Z", 94u, int(Qt::Key_Iacute), "\u00ED", "latin", "");
    // The keypad's decimal key is Decimal whether it types . or ,; Delete without Num Lock.
    row("de keypad ,", 91u, int(Qt::Key_Comma), "", "latin", "Decimal", true);
    row("us keypad .", 91u, int(Qt::Key_Period), "", "us", "Decimal", true);
    row("keypad delete", 91u, int(Qt::Key_Delete), "", "us", "Delete", true);
    row("keypad 1", 87u, int(Qt::Key_1), "", "script", "#1", true);
    // Keys without a character go by their place.
    row("space", 65u, int(Qt::Key_Space), " ", "script", "Space");
    row("escape", 9u, int(Qt::Key_Escape), "", "latin", "Escape");
    row("F5", 71u, int(Qt::Key_F5), "", "us", "F5");
}

void TestKeyNames::names_by_layout() {
    QFETCH(quint32, scan);
    QFETCH(int, qt_key);
    QFETCH(bool, keypad);
    QFETCH(QString, unshifted);
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QCOMPARE(name_of({scan, qt_key, keypad, unshifted, kind}), name);
}

void TestKeyNames::layouts_of_symbols_data() {
    QTest::addColumn<QString>("symbols");
    QTest::addColumn<QStringList>("layouts");
    QTest::newRow("one") << "pc+us+inet(evdev)" << QStringList{"us"};
    QTest::newRow("variant") << "pc+us(dvorak)+inet(evdev)" << QStringList{"us(dvorak)"};
    QTest::newRow("two") << "pc+ru+us:2+inet(evdev)" << QStringList{"ru", "us"};
    QTest::newRow("options") << "pc+gr+us:2+inet(evdev)+group(alt_shift_toggle)"
                             << QStringList{"gr", "us"};
    QTest::newRow("numbered options") << "pc+de+fr:2+inet(evdev)+level3(ralt_switch):1+"
                                         "level3(ralt_switch):2"
                                      << QStringList{"de", "fr"};
    QTest::newRow("no model") << "us+inet(evdev)" << QStringList{"us"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestKeyNames::layouts_of_symbols() {
    QFETCH(QString, symbols);
    QFETCH(QStringList, layouts);
    QCOMPARE(platform::KeyboardLayout::layouts_of_symbols(symbols), layouts);
}

// "ru,us": the same key is named from the group active at its event (state bits 13-14).
void TestKeyNames::the_active_group_names_the_key() {
    const platform::KeyboardLayout layout = russian_and_us();
    const auto name = [&](quint32 scan, quint32 state) {
        platform::KeyEventFacts facts{0, false, scan, false, layout.key(scan, state)};
        return keys::key_name(platform::virtual_key(facts));
    };
    constexpr quint32 russian = 0, us = 1u << 13, shift = 1;
    QCOMPARE(name(61, russian), QString("."));
    QCOMPARE(name(61, us), QString("/"));
    QCOMPARE(name(61, us | shift), QString("/"));
    QCOMPARE(name(38, russian), QString("A"));
    QCOMPARE(name(47, russian), QString(";"));
    QCOMPARE(name(47, us), QString(";"));
    // A third group the keymap does not have wraps around.
    QCOMPARE(name(61, 2u << 13), QString("."));
    QCOMPARE(layout.key(300, 0).known, false);
}

void TestKeyNames::layout_kinds_data() {
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("latin");
    QTest::addColumn<bool>("us_based");
    QTest::newRow("us") << "qwertyuiopasdfghjklzxcvbnm"
                        << "us" << true << true;
    QTest::newRow("dvorak") << "',.pyfgcrlaoeuidhtns;qjkxbm"
                            << "us(dvorak)" << true << true;
    QTest::newRow("tr") << "qwertyu\u0131op\u011F\u00FCasdfghjkl\u015Fizxcvbnm\u00F6\u00E7"
                        << "tr" << true << false;
    QTest::newRow("ru") << "\u0439\u0446\u0443\u043A\u0435\u043D\u0433\u0448"
                        << "ru" << false << false;
    QTest::newRow("unnamed") << "azertyuiop"
                             << "" << false << false;
}

// A layout writes Latin letters when at least half the alphabet is on its keys.
void TestKeyNames::layout_kinds() {
    QFETCH(QString, letters);
    QFETCH(QString, name);
    QFETCH(bool, latin);
    QFETCH(bool, us_based);
    platform::KeyboardLayout::Characters characters{};
    const QList<uint> ucs = letters.toUcs4();
    for (qsizetype i = 0; i < ucs.size(); ++i)
        characters[std::size_t(100 + i)] = ucs[i];
    const platform::KeyboardLayout layout({characters}, {name});
    const platform::LayoutKey key = layout.key(100, 0);
    QVERIFY(key.known);
    QCOMPARE(key.unshifted, char32_t(ucs[0]));
    QCOMPARE(key.latin_letters, latin);
    QCOMPARE(key.us_based, us_based);
}

QTEST_APPLESS_MAIN(TestKeyNames)
#include "tst_key_names.moc"
