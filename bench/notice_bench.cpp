// The information window showing the largest notices it accepts, in every shape that
// costs a rich-text view the most (one long paragraph, many short lines, tabs, format
// changes), from the call to the window laid out to its last line and painted; and the
// time it takes to refuse a notice of a megabyte of lines or tabs.
//
// Usage: notice_bench [rounds]   (median of the rounds, default 5)
//        notice_bench --smoke    (one round; fails when a notice at the limits is refused
//                                 or one beyond them is shown)
// Prints wall-clock and thread CPU times; on a loaded machine the CPU times compare better.

#include "platform/Dialogs.h"
#include "platform/NoticeDialog.h"
#include "platform/NoticeFile.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

using platform::notice_extent_limit;

struct Shape {
    const char* name;
    const char* file;
    QByteArray content;
    bool accepted;
};

QByteArray repeated(const QByteArray& piece, qsizetype times) {
    QByteArray out;
    out.reserve(piece.size() * times);
    for (qsizetype i = 0; i < times; ++i)
        out += piece;
    return out;
}

QByteArray rtf(const QByteArray& body) {
    return "{\\rtf1\\ansi " + body + "}";
}

QList<Shape> shapes() {
    const qsizetype lines = notice_extent_limit.lines;
    const qsizetype chars = notice_extent_limit.characters;
    const qsizetype megabyte = platform::notice_size_limit;
    return {
        {"plain, one word", "describe.txt", QByteArray(chars, 'x'), true},
        {"plain, one paragraph", "describe.txt", repeated("word ", chars / 5), true},
        {"plain, empty lines", "describe.txt", QByteArray(lines - 1, '\n'), true},
        {"plain, full lines", "describe.txt",
         repeated(QByteArray(chars / lines - 1, 'a') + '\n', lines - 1), true},
        {"rtf, \\par", "welcome.rtf", rtf(repeated("\\par ", lines - 1)), true},
        {"rtf, \\line", "welcome.rtf", rtf(repeated("\\line ", lines - 1)), true},
        {"rtf, \\tab", "welcome.rtf", rtf(repeated("\\tab ", chars / 4)), true},
        {"rtf, formats", "welcome.rtf", rtf(repeated("\\b x\\b0 y", chars / 2)), true},
        {"rtf, 1 MB of markup", "welcome.rtf",
         rtf("{\\*\\generator " + QByteArray(megabyte - 100, 'g') + "}short"), true},
        {"plain, 1 MB of line feeds", "describe.txt", QByteArray(megabyte, '\n'), false},
        {"rtf, 1 MB of \\tab", "welcome.rtf", rtf(repeated("\\tab", megabyte / 4 - 4)), false},
        {"rtf, 1 MB of \\par", "welcome.rtf", rtf(repeated("\\par", megabyte / 4 - 4)), false},
    };
}

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double median(QList<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Shows the notice as the program does and lays it out to its end; true when it was
// shown rather than refused.
bool show(NoticeDialog& dialog, const QString& file) {
    bool shown = false;
    platform::Dialogs::answer_modal([&shown, file](QDialog* window) {
        auto* memo = window->findChild<QTextBrowser*>(QStringLiteral("Memo1"));
        // The window's first layout and paint, then the whole text laid out.
        QApplication::processEvents();
        memo->document()->documentLayout()->documentSize();
        QScrollBar* bar = memo->verticalScrollBar();
        bar->setValue(bar->maximum());
        memo->viewport()->repaint();
        shown = !memo->toPlainText().startsWith(QStringLiteral("The notice file ") + file);
    });
    dialog.show_notice({file, QStringLiteral("Notice"), QStringLiteral("Heading"), true});
    return shown;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool smoke = argc > 1 && QByteArray(argv[1]) == "--smoke";
    const int rounds = smoke ? 1 : argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    platform::Dialogs::set_scripted(true);
    QTemporaryDir dir;
    NoticeDialog dialog;
    int wrong = 0;
    std::printf("platform %s, limits %lld lines and %lld characters, median of %d rounds\n",
                qPrintable(QGuiApplication::platformName()), qint64(notice_extent_limit.lines),
                qint64(notice_extent_limit.characters), rounds);
    std::printf("%-28s %-8s %9s %9s\n", "notice", "", "wall ms", "cpu ms");
    for (const Shape& shape : shapes()) {
        const QString file = dir.filePath(QLatin1String(shape.file));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(shape.content) != shape.content.size())
            return 2;
        out.close();
        QList<double> wall, cpu;
        bool shown = false;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer t;
            const double cpu_start = thread_cpu_ms();
            t.start();
            shown = show(dialog, file);
            wall << t.nsecsElapsed() / 1e6;
            cpu << thread_cpu_ms() - cpu_start;
        }
        if (shown != shape.accepted)
            ++wrong;
        std::printf("%-28s %-8s %9.1f %9.1f%s\n", shape.name, shown ? "shown" : "refused",
                    median(wall), median(cpu), shown != shape.accepted ? "   UNEXPECTED" : "");
    }
    return wrong == 0 ? 0 : 1;
}
