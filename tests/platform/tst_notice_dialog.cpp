/*
 * Checks that the notice dialog shows a note label above the text of the notice file only when a
 * note is given, and that the note of an earlier notice is cleared. Scripted mode is switched on
 * first, and each modal show is answered by the callback last registered with answer_modal, which
 * inspects the dialog's widgets and accepts it.
 */
#include "platform/Dialogs.h"
#include "platform/NoticeDialog.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

class TestNoticeDialog : public QObject {
    Q_OBJECT
private slots:
    void note_shown_above_the_text_data();
    void note_shown_above_the_text();
};

void TestNoticeDialog::note_shown_above_the_text_data() {
    QTest::addColumn<QString>("note");
    QTest::newRow("with a note") << "The desktop's own shortcuts stay active.";
    QTest::newRow("without") << "";
}

void TestNoticeDialog::note_shown_above_the_text() {
    QFETCH(QString, note);
    QTemporaryDir dir;
    QFile file(dir.filePath("key.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Press the combination shown.");
    file.close();
    platform::Dialogs::set_scripted(true);
    NoticeDialog dialog;
    // A note from an earlier notice must not linger into this one.
    platform::Dialogs::answer_modal([](QDialog* d) { d->accept(); });
    // The earlier notice is shown with a note, so the empty-note row proves the label is hidden
    // again rather than never having been shown.
    dialog.show_notice({file.fileName(), "Earlier", "Earlier heading", false, "Earlier note"});

    bool note_visible = false;
    QString note_text;
    QString body;
    // The callback copies what the widgets hold before accepting, because the values are only
    // compared after show_notice returns.
    platform::Dialogs::answer_modal([&](QDialog* d) {
        auto* label = d->findChild<QLabel*>("lblNote");
        note_visible = label->isVisible();
        note_text = label->text();
        body = d->findChild<QTextBrowser*>("Memo1")->toPlainText();
        d->accept();
    });
    dialog.show_notice({file.fileName(), "Key Test Instructions", "Instructions", false, note});

    QCOMPARE(note_visible, !note.isEmpty());
    if (!note.isEmpty())
        QCOMPARE(note_text, note);
    QCOMPARE(body, QString("Press the combination shown."));
}

QTEST_MAIN(TestNoticeDialog)
#include "tst_notice_dialog.moc"
