// Yardsticks for start-up time: the least a Qt Widgets program does to show a window.
// "minimal_window empty" shows an empty window; "minimal_window hello" the classic
// hello-world window, whose line of text makes Qt load its font database as every
// window with text must.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(510, 427);
    if (argc > 1 && QLatin1String(argv[1]) == QLatin1String("hello"))
        window.setCentralWidget(new QLabel(QStringLiteral("Hello world!")));
    window.show();
    return app.exec();
}
