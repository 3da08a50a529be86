/*
 * Tests the conversion of RTF notices to HTML and the loading of notice files. Converted HTML is
 * laid out by a QTextDocument in render, so a check sees the text and any link or image a
 * rich-text view would actually show. Other checks write a file into a temporary folder, load it
 * with load_notice and check whether it comes back as HTML, plain text or a refusal with its
 * message, against the size limit, the line and character limits and the break points added to
 * long words.
 */
#include "platform/NoticeFile.h"
#include "platform/RtfToHtml.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {
// What a rich-text view makes of the HTML: its text, and whether any part of it is a link
// or a picture.
struct Rendered {
    QString text;
    bool has_link = false;
    bool has_image = false;
};

// Walks every fragment of every block and sets each flag once any fragment has an anchor, by
// either test, or an image format; a flag never goes back to false.
Rendered render(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    Rendered r{doc.toPlainText()};
    for (QTextBlock b = doc.begin(); b != doc.end(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            r.has_link = r.has_link || f.isAnchor() || !f.anchorHref().isEmpty();
            r.has_image = r.has_image || f.isImageFormat();
        }
    return r;
}

// QVERIFY in a void helper returns only from the helper, so a failed open records the failure
// while the calling check goes on.
void write_file(const QString& path, const QByteArray& content) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}
} // namespace

class TestNoticeFiles : public QObject {
    Q_OBJECT
private slots:
    void hostile_rtf_shows_as_plain_text_data();
    void hostile_rtf_shows_as_plain_text();
    void oversized_numbers_are_clamped();
    void output_stays_linear_in_the_input();
    void notices_above_the_limit_are_refused();
    void notices_too_long_to_lay_out_are_refused_data();
    void notices_too_long_to_lay_out_are_refused();
    void long_words_can_be_broken_data();
    void long_words_can_be_broken();
};

// Each row hides HTML in RTF by a different route. visible is the text that must come out: markup
// in the body must appear as literal characters, while markup in the font table or a field
// instruction must not appear at all.
void TestNoticeFiles::hostile_rtf_shows_as_plain_text_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("visible");
    const QString link = "<a href=\"file:///etc/passwd\">pw</a>";
    QTest::newRow("markup in text")
        << QByteArray("{\\rtf1\\ansi <a href=\"file:///etc/passwd\">pw</a>"
                      "<img src=\"/usr/share/pixmaps/debian-logo.png\">}")
        << link + "<img src=\"/usr/share/pixmaps/debian-logo.png\">";
    QTest::newRow("markup by hex escapes")
        << QByteArray("{\\rtf1 \\'3ca href=\\'22file:///etc/passwd\\'22\\'3epw\\'3c/a\\'3e}")
        << link;
    QTest::newRow("markup by unicode")
        << QByteArray("{\\rtf1 \\u60?a href=\"file:///etc/passwd\"\\u62?pw\\u60?/a\\u62?}") << link;
    QTest::newRow("font name")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial'\"><a href=\"file:///etc/passwd\">pw</a>;}}"
                      "\\f0 safe}")
        << "safe";
    // Only the field result pw is expected; the HYPERLINK instruction must leave neither text nor
    // a link.
    QTest::newRow("hyperlink field")
        << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"file:///etc/passwd\"}"
                      "{\\fldrslt pw}}}")
        << "pw";
}

void TestNoticeFiles::hostile_rtf_shows_as_plain_text() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, visible);
    const Rendered r = render(platform::rtf_to_html(rtf));
    QCOMPARE(r.text.trimmed(), visible);
    QVERIFY(!r.has_link);
    QVERIFY(!r.has_image);
}

void TestNoticeFiles::oversized_numbers_are_clamped() {
    // Sizes, colours, the unicode fallback count and characters all beyond their range.
    const QString html = platform::rtf_to_html(
        "{\\rtf1{\\colortbl;\\red99999999999\\green-99999999999\\blue0;}"
        "\\fs99999999999\\cf1 big \\uc99999999999\\u65 ABCDEz\\u-99999999999?}");
    // Traced from the expectation: the huge fs gives 1638pt, which is 32767 half-points, the unit
    // of fs, truncated; red clamps to 255 and the negative green to 0; u65 gives A and the clamped
    // fallback count skips the four characters ABCD; the negative u value comes out as U+8000,
    // which is -32768 plus 65536 as RTF reads negative code points.
    QVERIFY2(html.contains("font-size:1638pt;color:#ff0000\">big AEz" + QString(QChar(0x8000))),
             qPrintable(html));
}

void TestNoticeFiles::output_stays_linear_in_the_input() {
    // Each piece costs little to write and used to cost much to convert: a font name
    // repeated in every format change, formats switched at every character, groups
    // nested a hundred thousand deep.
    QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0 " + QByteArray(100 * 1024, 'F') + ";}}\\f0 ";
    // 20000 rounds of bold on and off make a format change at every character, each a chance to
    // repeat the 100 KB font name.
    for (int i = 0; i < 20000; ++i)
        rtf += "\\b x\\b0 y";
    rtf += QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + "}";
    QVERIFY(rtf.size() < platform::notice_size_limit);
    QElapsedTimer timer;
    timer.start();
    const QString html = platform::rtf_to_html(rtf);
    qInfo("%lld bytes of RTF -> %lld characters of HTML in %lld ms", qint64(rtf.size()),
          qint64(html.size()), timer.elapsed());
    // The bound allows 40 characters of HTML per input byte plus a fixed 64 KiB, so output that
    // grows faster than the input fails.
    QVERIFY2(html.size() < 40 * rtf.size() + 65536, qPrintable(QString::number(html.size())));
    QVERIFY(html.contains("deep"));
}

void TestNoticeFiles::notices_above_the_limit_are_refused() {
    QTemporaryDir dir;
    const QString at_limit = dir.filePath("welcome.rtf");
    // Most of it markup, as a notice saved by a word processor is.
    QByteArray rtf =
        "{\\rtf1 {\\*\\generator " + QByteArray(platform::notice_size_limit - 28, 'a') + "}short}";
    // Worked size: the fixed parts before and after the filler are 21 and 7 bytes, so limit minus
    // 28 filler bytes makes the file exactly the limit.
    QCOMPARE(rtf.size(), platform::notice_size_limit);
    write_file(at_limit, rtf);
    // A file exactly at the limit is still converted to HTML, although almost all of it is an
    // ignorable destination group.
    QCOMPARE(platform::load_notice(at_limit).kind, platform::NoticeText::Kind::Html);

    const QString above = dir.filePath("describe.txt");
    write_file(above, QByteArray(10 * 1024 * 1024, 'a'));
    const platform::NoticeText refused = platform::load_notice(above);
    QCOMPARE(refused.kind, platform::NoticeText::Kind::Refused);
    QCOMPARE(refused.text, "The notice file " + above + " is larger than 1 MB and is not shown.");
}

// The file's extension decides whether it is read as RTF or plain text, and shown tells whether
// load_notice must accept it.
void TestNoticeFiles::notices_too_long_to_lay_out_are_refused_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("shown");
    const qsizetype lines = platform::notice_extent_limit.lines;
    const qsizetype characters = platform::notice_extent_limit.characters;
    const qsizetype megabyte = platform::notice_size_limit;
    auto repeated = [](const QByteArray& piece, qsizetype times) {
        QByteArray out;
        for (qsizetype i = 0; i < times; ++i)
            out += piece;
        return out;
    };
    // Each of these froze the program for minutes.
    QTest::newRow("a megabyte of line feeds")
        << "describe.txt" << QByteArray(megabyte, '\n') << false;
    // megabyte / 4 - 4 copies of the four-byte tab control word plus the 8 bytes of header and
    // braces keep the file 8 bytes under the limit when the limit is a multiple of four, so it is
    // refused for its extent, not its size.
    QTest::newRow("a megabyte of \\tab")
        << "welcome.rtf"
        << "{\\rtf1 " + repeated("\\tab", megabyte / 4 - 4) + "}" << false;
    QTest::newRow("a megabyte of \\par")
        << "welcome.rtf"
        << "{\\rtf1 " + repeated("\\par", megabyte / 4 - 4) + "}" << false;
    QTest::newRow("a megabyte in one paragraph")
        << "describe.txt" << repeated("word ", megabyte / 5) << false;
    // Up to the limits a notice shows.
    QTest::newRow("lines at the limit") << "describe.txt" << QByteArray(lines - 1, '\n') << true;
    QTest::newRow("one line more") << "describe.txt" << QByteArray(lines, '\n') << false;
    QTest::newRow("paragraphs at the limit")
        << "welcome.rtf"
        << "{\\rtf1 " + repeated("\\par ", lines - 1) + "x}" << true;
    QTest::newRow("line breaks beyond the limit")
        << "welcome.rtf"
        << "{\\rtf1 " + repeated("x\\line ", lines) + "}" << false;
    QTest::newRow("Windows lines at the limit")
        << "describe.txt" << repeated("\r\n", lines - 1) << true;
    QTest::newRow("carriage returns beyond the limit")
        << "describe.txt" << QByteArray(lines, '\r') << false;
    QTest::newRow("paragraph separators beyond the limit")
        << "describe.txt" << repeated("\xe2\x80\xa9", lines) << false;
    QTest::newRow("unicode paragraph separators beyond the limit")
        << "welcome.rtf"
        << "{\\rtf1 " + repeated("\\u8233?", lines + 1) + "}" << false;
    QTest::newRow("characters at the limit")
        << "describe.txt" << QByteArray(characters, 'x') << true;
    QTest::newRow("one character more")
        << "describe.txt" << QByteArray(characters + 1, 'x') << false;
    // characters / 4 tabs are accepted and one more refused, which counts each tab as four
    // characters toward the limit.
    QTest::newRow("tabs at the limit")
        << "welcome.rtf"
        << "{\\rtf1 " + repeated("\\tab ", characters / 4) + "}" << true;
    QTest::newRow("one tab more") << "welcome.rtf"
                                  << "{\\rtf1 " + repeated("\\tab ", characters / 4 + 1) + "}"
                                  << false;
}

void TestNoticeFiles::notices_too_long_to_lay_out_are_refused() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(bool, shown);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    write_file(path, content);
    const platform::NoticeText notice = platform::load_notice(path);
    if (shown) {
        QVERIFY(notice.kind != platform::NoticeText::Kind::Refused);
        return;
    }
    QCOMPARE(notice.kind, platform::NoticeText::Kind::Refused);
    // The expected message writes the limits as 5000 lines and 100000 characters, formatted for
    // the current locale, rather than reading them from notice_extent_limit.
    QCOMPARE(notice.text, "The notice file " + path + " has more than " + QLocale().toString(5000) +
                              " lines or " + QLocale().toString(100000) +
                              " characters and is not shown.");
}

void TestNoticeFiles::long_words_can_be_broken_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    const QByteArray word(2500, 'x');
    QTest::newRow("rtf") << "welcome.rtf"
                         << "{\\rtf1 " + word + " short " + word + "}";
    QTest::newRow("plain") << "describe.txt" << word + " short " + word;
}

void TestNoticeFiles::long_words_can_be_broken() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    write_file(dir.filePath(file), content);
    const platform::NoticeText notice = platform::load_notice(dir.filePath(file));
    QTextDocument doc;
    // The loaded text is laid out the way its kind is shown: as HTML when it is HTML, as plain
    // text otherwise.
    if (notice.kind == platform::NoticeText::Kind::Html)
        doc.setHtml(notice.text);
    else
        doc.setPlainText(notice.text);
    QString shown = doc.toPlainText().trimmed();
    // Two invisible break opportunities in each word, nothing else changed.
    QCOMPARE(shown.count(QChar(platform::zero_width_space)), 4);
    shown.remove(QChar(platform::zero_width_space));
    // With the break points removed the text must equal the input from the first x over 2 * 2500 +
    // 7 bytes, 7 being the length of " short ", which leaves out the RTF header and closing brace.
    QCOMPARE(shown, QString::fromLatin1(content.mid(content.indexOf('x'), 2 * 2500 + 7)));
}

QTEST_MAIN(TestNoticeFiles)
#include "tst_notice_files.moc"
