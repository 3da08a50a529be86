// What a large question picture costs a scenario test: the decode of a 4000x3000 JPEG,
// and the time from the key that answers a question to the painted frame of the next
// one, when the next question's picture was decoded ahead (the user took a second to
// answer), when it was still being decoded (an answer at once), and without a picture.
// The measured answer times never include any of this: a question's time starts when
// its frame has been painted.
//
// Usage: scenario_bench [program-folder]   (default: the shipped folder of the build)

#include "BenchSmoke.h"
#include "platform/Dialogs.h"
#include "platform/FileOps.h"
#include "run/PictureLoader.h"
#include "run/ScenarioTestWindow.h"
#include "store/GroupSession.h"
#include "store/ProgramValues.h"
#include "store/TestEncoding.h"
#include "support/KeySender.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

const int rounds = bench_size(7, 1);

QImage photo_like(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(20, 40, 90));
    g.setColorAt(1, QColor(230, 190, 120));
    p.fillRect(image.rect(), g);
    QRandomGenerator random(3);
    for (int i = 0; i < 4000; ++i) {
        p.setPen(QColor::fromRgb(random.generate()));
        p.drawLine(random.bounded(w), random.bounded(h), random.bounded(w), random.bounded(h));
    }
    return image;
}

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QLabel* slot_label(QWidget* window, int slot) {
    return window->findChild<QLabel*>("lblChoice" + QString::number(slot) + "text");
}

// Presses and releases the number of the slot holding the best choice; returns the
// milliseconds until the press was handled, which includes showing the next question.
double answer(QWidget* window, const QString& best) {
    int slot = 1;
    while (slot < 5 && slot_label(window, slot)->text() != best)
        ++slot;
    const test_support::Key key{Qt::Key_0 + slot, 0, QString::number(slot)};
    QElapsedTimer t;
    t.start();
    test_support::press(window, key);
    const double ms = t.nsecsElapsed() / 1e6;
    test_support::release(window, key);
    return ms;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::Dialogs::set_scripted(true);
    QTemporaryDir dir;
    const QString program = dir.filePath("program/");
    platform::copy_folder(
        argc > 1 ? argv[1] : QCoreApplication::applicationDirPath() + "/../share/brevik", program);
    store::ProgramValues values;
    values.program_folder = program;
    values.current_group = "General/";
    values.group_images_folder = program + "General/images/";
    // Three pictures, so that every question's picture is decoded afresh.
    const QStringList bigs{"big_a.jpg", "big_b.jpg", "big_c.jpg"};
    const QImage photo = bench_smoke() ? photo_like(400, 300) : photo_like(4000, 3000);
    for (const QString& name : bigs)
        if (!photo.save(values.group_images_folder + name, "JPG", 90))
            return 1;
    const QString big = values.group_images_folder + bigs[0];

    QList<double> decode;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        run::PictureLoader::decode(big);
        decode << t.nsecsElapsed() / 1e6;
    }

    store::GroupSession session;
    if (!session.ADOConnection1.open(program + "General/hotdrill.kbt"))
        return 1;
    store::Command& command = session.ADOCommand1;
    store::Query last(session.ADOConnection1);
    auto add = [&](const QString& name, const QString& path, const QString& file) {
        const bool ok =
            command.execute("INSERT INTO tblScenarios (displayname,category,type,optiontype,"
                            "imagepath,imagefile,choice1,choice2,choice3,choice4,choice5,"
                            "scenario,reason) VALUES ('" +
                            name + "','C','T','M','" + path + "','" + file +
                            "','Best','B','C','','','A situation.','r')") &&
            last.open("SELECT max(key) AS k FROM tblScenarios");
        return ok ? last.text("k") : QString();
    };
    const QString plain = add("Plain", "", "");
    QStringList list;
    for (const QString& name : bigs)
        list << plain << add(name, "ROOT\\", name);
    const auto questions =
        session.catalogue().scenario_questions(*store::question_clause(list.join(',')));
    if (plain.isEmpty() || !questions)
        return 1;

    ScenarioTestWindow window(values);
    window.start(run::RunOptions{.test_name = "Bench",
                                 .in_order = true,
                                 .question_total = 4 * rounds + 1,
                                 .test_text = list.join(','),
                                 .scenario_questions = *questions});
    if (!QTest::qWaitFor([&] { return window.scenario_run().running(); }))
        return 1;
    QTest::qWait(500);

    // In order: Plain, a big one, Plain, the next big one ...
    QList<double> decoded_ahead, still_decoding, no_picture;
    for (int i = 0; i < 2 * rounds; ++i) {
        if (i % 2 == 0) {
            QTest::qWait(1000); // the user reads the plain question; the next decodes
            decoded_ahead << answer(&window, "Best");
        } else {
            still_decoding << answer(&window, "Best"); // at once: not decoded yet
        }
        QTest::qWait(300);
        no_picture << answer(&window, "Best");
    }
    std::printf("platform: %s, screen %dx%d\n", qPrintable(QGuiApplication::platformName()),
                window.width(), window.height());
    std::printf("decode 4000x3000 JPEG (%lld bytes): %.1f ms (median of %d)\n",
                QFileInfo(big).size(), median(decode), rounds);
    std::printf("answer key to painted next question, median of %d:\n", rounds);
    std::printf("  next question without picture:           %.1f ms\n", median(no_picture));
    std::printf("  next with 4000x3000 picture decoded ahead: %.1f ms\n", median(decoded_ahead));
    std::printf("  next with the picture still decoding:    %.1f ms\n", median(still_decoding));
    window.close();
    return 0;
}
