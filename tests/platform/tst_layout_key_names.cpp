// Key names under the keyboard layouts traders use, on a real X server: setxkbmap sets the
// layout, keys are pressed by keycode through XTEST as a keyboard presses them, and the
// combinations are taken as the capture window takes them. A key must keep its name
// whatever modifier is held, and a combination must be enterable on every layout.

#include "support/XvfbKeyboard.h"

// After Qt: Xlib's macros (KeyPress, None, Bool ...) would clash with Qt's names.
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

using namespace test_support;

namespace {

// X keycodes of the 26 letter places of a US keyboard, in the order QWERTYUIOP ASDFGHJKL
// ZXCVBNM, and of the punctuation places - = [ ] ; ' ` \ , . / and the key left of Z.
constexpr unsigned letter_places[] = {24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 38, 39, 40,
                                      41, 42, 43, 44, 45, 46, 52, 53, 54, 55, 56, 57, 58};
constexpr unsigned punctuation_places[] = {20, 21, 34, 35, 47, 48, 49, 51, 59, 60, 61, 94};
constexpr unsigned shift = 50, ctrl = 37, alt_gr = 108, caps_lock = 66, num_lock = 77,
                   keypad_decimal = 91;

// One name per character; "_" stands for a key without a name.
QStringList names_of(const QString& compact) {
    QStringList names;
    for (const QChar c : compact)
        names << (c == '_' ? QString() : QString(c));
    return names;
}

QString with(const QString& prefix, const QString& name) {
    return name.isEmpty() ? prefix : prefix + '+' + name;
}

} // namespace

class TestLayoutKeyNames : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void names_data();
    void names();

private:
    void press(std::initializer_list<unsigned> keycodes);
    void press_named(unsigned keycode, const QString& name);
    void expect(const QString& what, const QString& text);

    QStringList m_pressed; // what was pressed, for each text expected
    QStringList m_expected;

    CaptureWindow m_capture;
    Display* m_x = nullptr; // a connection of the test's own, as a keyboard's driver has
};

void TestLayoutKeyNames::initTestCase() {
    m_x = XOpenDisplay(nullptr);
    QVERIFY(m_x);
    int event = 0, error = 0, major = 0, minor = 0;
    QVERIFY(XTestQueryExtension(m_x, &event, &error, &major, &minor));
    focus(m_capture.window);
    m_capture.filter.attach();
}

void TestLayoutKeyNames::cleanupTestCase() {
    if (m_x)
        XCloseDisplay(m_x);
}

void TestLayoutKeyNames::press(std::initializer_list<unsigned> keycodes) {
    for (const unsigned k : keycodes)
        XTestFakeKeyEvent(m_x, k, True, CurrentTime);
    for (auto it = std::rbegin(keycodes); it != std::rend(keycodes); ++it)
        XTestFakeKeyEvent(m_x, *it, False, CurrentTime);
}

void TestLayoutKeyNames::expect(const QString& what, const QString& text) {
    m_pressed << what;
    m_expected << text;
}

// Alone and with Shift, Ctrl and AltGr (Alt on layouts without a third level): one name.
void TestLayoutKeyNames::press_named(unsigned keycode, const QString& name) {
    const QString key = QStringLiteral("keycode %1").arg(keycode);
    press({keycode});
    expect(key, name);
    press({shift, keycode});
    expect("Shift " + key, with("Shift", name));
    press({ctrl, keycode});
    expect("Ctrl " + key, with("Ctrl", name));
    press({alt_gr, keycode});
    expect("AltGr " + key, with("Alt", name));
}

void TestLayoutKeyNames::names_data() {
    QTest::addColumn<QStringList>("setxkbmap");
    QTest::addColumn<int>("group");           // the group locked active, 0 the first
    QTest::addColumn<QString>("letters");     // the names of the 26 letter places
    QTest::addColumn<QString>("punctuation"); // the names of - = [ ] ; ' ` \ , . / and <>

    // How each name follows from what the layout's first shift level puts on the key
    // (xkeyboard-config 2.35), by the rules, first that applies:
    //  1. on a layout of another script, the 26 letter places are the US letters;
    //  2. a Latin letter names its key (ı is I);
    //  3. a key typing + , - . is "=", ",", "-", ".";
    //  4. on us and its variants, a key typing ; = / ` [ \ ] ' is that character;
    //  5. every other key keeps the name of its place: the US punctuation of that place,
    //     and for the key left of Z the key of what it types (< is ",", | and \ are "\",
    //     / is "/", anything else nothing).
    // The digit row is 1 to 0 and the keypad's decimal key Decimal on every layout.
    const QString qwerty = "QWERTYUIOPASDFGHJKLZXCVBNM";
    const QString qwertz = "QWERTZUIOPASDFGHJKLYXCVBNM";
    const QString azerty = "AZERTYUIOPQSDFGHJKLWXCVBN,";
    const auto row = [](const char* name, QStringList args, int group, const QString& letters,
                        const QString& punctuation) {
        QTest::newRow(name) << args << group << letters << punctuation;
    };
    // us: rule 4 everywhere; the key left of Z types <.
    row("us", {"-layout", "us"}, 0, qwerty, "-=[];'`\\,./,");
    // gb: # on the \ place and \ left of Z (rule 5).
    row("gb", {"-layout", "gb"}, 0, qwerty, "-=[];'`\\,./\\");
    // fr: a z q w m , on their keys (rules 2, 3); ) = ^ $ ù ² * ; : ! keep their places.
    row("fr", {"-layout", "fr"}, 0, azerty, "-=[]M'`\\,./,");
    // be: as fr, but - on the = place (rule 3) and = on the / place keeps it (rule 5).
    row("be", {"-layout", "be"}, 0, azerty, "--[]M'`\\,./,");
    // de: z y swapped (rule 2); + on ] and - on / (rule 3); ß ´ ü ö ä ^ # keep places.
    row("de", {"-layout", "de"}, 0, qwertz, "-=[=;'`\\,.-,");
    // ch: as de, but ' ^ ü ¨ ö ä § $ keep their places.
    row("ch", {"-layout", "ch"}, 0, qwertz, "-=[];'`\\,.-,");
    // es, it: ' on the - place keeps it (rule 5), + on ] is "=" and - on / is "-".
    row("es", {"-layout", "es"}, 0, qwerty, "-=[=;'`\\,.-,");
    row("it", {"-layout", "it"}, 0, qwerty, "-=[=;'`\\,.-,");
    // pt: + on the [ place.
    row("pt", {"-layout", "pt"}, 0, qwerty, "-==];'`\\,.-,");
    // br: not a US layout, so = [ ' ] ; \ keep the names of their places (rule 5).
    row("br", {"-layout", "br"}, 0, qwerty, "-=[];'`\\,./\\");
    // se, no, dk, fi: + on the - place, - on /.
    row("se", {"-layout", "se"}, 0, qwerty, "==[];'`\\,.-,");
    row("no", {"-layout", "no"}, 0, qwerty, "==[];'`\\,.-,");
    row("dk", {"-layout", "dk"}, 0, qwerty, "==[];'`\\,.-,");
    row("fi", {"-layout", "fi"}, 0, qwerty, "==[];'`\\,.-,");
    // pl: the US punctuation on the US places.
    row("pl", {"-layout", "pl"}, 0, qwerty, "-=[];'`\\,./,");
    // cz: = on the - place keeps it; \ left of Z.
    row("cz", {"-layout", "cz"}, 0, qwertz, "-=[];'`\\,.-\\");
    // hu: 0 on the ` place keeps it; í left of Z names nothing.
    row("hu", {"-layout", "hu"}, 0, qwertz, "-=[];'`\\,.-_");
    // tr: ı and i are I; * keeps its place, - on = and , on \ (rule 3); ö ç keep , and .
    row("tr", {"-layout", "tr"}, 0, qwerty, "--[];I`,,..,");
    // Dvorak: ' , . ; on letter places and s w v z on punctuation places (rules 2-4).
    row("us(dvorak)", {"-layout", "us", "-variant", "dvorak"}, 0, "',.PYFGCRLAOEUIDHTN;QJKXBM",
        "[]/=S-`\\WVZ,");
    // Colemak: o on the ; place, ; on the P place, - left of Z.
    row("us(colemak)", {"-layout", "us", "-variant", "colemak"}, 0, "QWFPGJLUY;ARSTDHNEIZXCVBKM",
        "-=[]O'`\\,./-");

    // Other scripts, alone and as the first group before us: letters by place (rule 1).
    // ru, ua: . on the / place (rule 3), / left of Z; the rest keep their places.
    const QString ru = "-=[];'`\\,../";
    // bg: . on the = place; ѝ left of Z names nothing.
    const QString bg = "-.[];'`\\,./_";
    // gr: ; on Q is Q; « left of Z names nothing.
    const QString gr = "-=[];'`\\,./_";
    // il: / and ' on Q and W; ] [ swapped keep their places; , on the ' place, . on /.
    const QString il = "-=[];,`\\,..,";
    // ara: | left of Z is "\". ir: . on the . place. th: every place keeps its name.
    const QString ara = "-=[];'`\\,./\\";
    const QString ir = "-=[];'`\\,./,";
    const QString th = "-=[];'`\\,./,";
    const std::pair<const char*, QString> scripts[] = {{"ru", ru}, {"ua", ru}, {"bg", bg},
                                                       {"gr", gr}, {"il", il}, {"ara", ara},
                                                       {"ir", ir}, {"th", th}};
    for (const auto& [layout, punctuation] : scripts) {
        row(layout, {"-layout", layout}, 0, qwerty, punctuation);
        const QByteArray both = QByteArray(layout) + ",us";
        row(both.constData(), {"-layout", both}, 0, qwerty, punctuation);
    }
    // The active group decides, wherever it stands: Russian second, and US second (whose
    // key left of Z has one group, Russian's /, for both).
    row("us,ru with ru", {"-layout", "us,ru"}, 1, qwerty, ru);
    row("ru,us with us", {"-layout", "ru,us"}, 1, qwerty, "-=[];'`\\,.//");
}

void TestLayoutKeyNames::names() {
    QFETCH(QStringList, setxkbmap);
    QFETCH(int, group);
    QFETCH(QString, letters);
    QFETCH(QString, punctuation);
    QCOMPARE(letters.size(), 26);
    QCOMPARE(punctuation.size(), 12);
    run_tool("setxkbmap", setxkbmap);
    XkbLockGroup(m_x, XkbUseCoreKbd, unsigned(group));
    XSync(m_x, False);
    m_capture.texts.clear();
    m_pressed.clear();
    m_expected.clear();

    const QStringList letter_names = names_of(letters);
    const QStringList punctuation_names = names_of(punctuation);
    for (int i = 0; i < 26; ++i)
        press_named(letter_places[i], letter_names[i]);
    for (int i = 0; i < 12; ++i)
        press_named(punctuation_places[i], punctuation_names[i]);
    for (unsigned digit = 0; digit < 10; ++digit)
        press_named(10 + digit, QString::number((digit + 1) % 10));
    // Caps Lock changes no letter's name.
    press({caps_lock});
    expect("Caps Lock", "Capslock");
    for (int i = 0; i < 26; ++i) {
        press({letter_places[i]});
        expect(QStringLiteral("keycode %1 under Caps Lock").arg(letter_places[i]), letter_names[i]);
    }
    press({caps_lock});
    expect("Caps Lock", "Capslock");
    press({num_lock});
    press({keypad_decimal});
    press({num_lock});
    expect("Num Lock", "Num Lock");
    expect("keypad decimal under Num Lock", "Decimal");
    expect("Num Lock", "Num Lock");
    XSync(m_x, False);

    QTRY_COMPARE_WITH_TIMEOUT(m_capture.texts.size(), m_expected.size(), 10000);
    for (qsizetype i = 0; i < m_expected.size(); ++i) {
        QVERIFY2(m_capture.texts[i] == m_expected[i],
                 qPrintable(QStringLiteral("%1 gave \"%2\", not \"%3\"")
                                .arg(m_pressed[i], m_capture.texts[i], m_expected[i])));
    }
    XkbLockGroup(m_x, XkbUseCoreKbd, 0);
    XSync(m_x, False);
}

int main(int argc, char** argv) {
    return run_on_own_xvfb<TestLayoutKeyNames>(argc, argv);
}

#include "tst_layout_key_names.moc"
