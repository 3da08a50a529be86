// Yardsticks for start-up time: the least a Qt Widgets program does to show a window.
// "minimal_window empty" shows an empty window; "minimal_window hello" the classic
// hello-world window, whose line of text makes Qt load its font database as every
// window with text must; "minimal_window controls" a window with the controls of
// Brevik's main window and nothing behind them.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The controls of Brevik's main window and nothing else: no database, no files, no other
// library, so it shows what Qt Widgets alone needs to put that window on the screen.
QWidget* main_window_controls(QMainWindow& window) {
    const QList<QStringList> menus{
        {"Test &Groups", "New Test Group", "Import Test Group", "Export Current Test Group",
         "Delete Current Test Group", "Current Group Preferences"},
        {"Test &Questions", "Custom Key Questions", "Scenario Questions"},
        {"&Options", "Show Hints", "Check Web for Updates", "Progress", "Default Skin"},
        {"&Help", "On This Screen", "Contents", "Index/Search", "About Brevik",
         "Check Web for Updates", "Release Notes", "Brevik's Web Site"}};
    for (const QStringList& items : menus) {
        QMenu* menu = window.menuBar()->addMenu(items.first());
        for (const QString& item : items.mid(1))
            menu->addAction(item)->setStatusTip(item);
    }
    for (int popup = 0; popup < 2; ++popup) {
        auto* menu = new QMenu(&window);
        for (int item = 0; item < 4; ++item)
            menu->addAction(QStringLiteral("Sort by Test Name (A-Z)"));
    }
    window.statusBar();
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* groups = new QGroupBox(QStringLiteral("Available &Test Groups"));
    auto* row = new QHBoxLayout(groups);
    auto* list = new QComboBox;
    list->addItem(QStringLiteral("General"));
    auto* kinds = new QVBoxLayout;
    kinds->addWidget(new QRadioButton(QStringLiteral("&Key Tests")));
    kinds->addWidget(new QRadioButton(QStringLiteral("&Scenario Tests")));
    row->addWidget(list, 1);
    row->addLayout(kinds);
    row->addStretch();
    row->addWidget(new QLabel);
    layout->addWidget(groups);
    auto* tests = new QGroupBox;
    auto* column = new QVBoxLayout(tests);
    auto* grid = new QTableWidget(3, 4);
    grid->setHorizontalHeaderLabels({"ID", "#Questions", "Test Name", QString()});
    grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grid->setMinimumHeight(grid->horizontalHeader()->sizeHint().height() + 3 * 24);
    for (int r = 0; r < 3; ++r)
        grid->setItem(r, 2, new QTableWidgetItem(QStringLiteral("Buy and sell")));
    column->addWidget(grid);
    auto* buttons = new QHBoxLayout;
    for (const char* caption : {"&Run Test", "&New", "&Modify", "&Delete", "&Exit"})
        buttons->addWidget(new QPushButton(QLatin1String(caption)));
    column->addLayout(buttons);
    layout->addWidget(tests, 1);
    return central;
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.resize(510, 427);
    if (argc > 1 && QLatin1String(argv[1]) == QLatin1String("hello"))
        window.setCentralWidget(new QLabel(QStringLiteral("Hello world!")));
    if (argc > 1 && QLatin1String(argv[1]) == QLatin1String("controls"))
        window.setCentralWidget(main_window_controls(window));
    window.show();
    return app.exec();
}
