#include "shell/AboutBox.h"

#include "platform/Paths.h"
#include "store/ProgramValues.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

namespace {
QLabel* make_label(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

// The splash and the About box show the same picture: decode it once.
QPixmap logo_picture(const QString& file) {
    static QString loaded_from;
    static QPixmap picture;
    if (loaded_from != file) {
        picture = QPixmap(file);
        loaded_from = file;
    }
    return picture;
}

void set_text_colour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}
} // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Brevik 2.0"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(522, 353);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);

    imgPicture = make_label(this, "imgPicture", {}, QRect(0, 0, 521, 400));
    imgPicture->installEventFilter(this);
    ProductName = make_label(this, "ProductName", QStringLiteral("Brevik"), QRect(0, 60, 522, 50));
    ProductName->setAlignment(Qt::AlignCenter);
    QFont title(QStringLiteral("Century Schoolbook"));
    title.setPixelSize(32);
    title.setBold(true);
    title.setItalic(true);
    ProductName->setFont(title);
    Version =
        make_label(this, "Version", QStringLiteral("Version: 2.00.11"), QRect(150, 250, 230, 18));
    QFont small = font;
    small.setPixelSize(13);
    Version->setFont(small);
    Label2 = make_label(this, "Label2", QStringLiteral("Press any key to close this window  "),
                        QRect(150, 270, 230, 18));
    Copyright =
        make_label(this, "Copyright", QStringLiteral("Copyright notice"), QRect(150, 290, 230, 18));
    Copyright->setCursor(Qt::PointingHandCursor);
    Copyright->setToolTip(QStringLiteral("Display copyright information"));
    QFont link(QStringLiteral("Arial"));
    link.setPixelSize(13);
    link.setBold(true);
    Copyright->setFont(link);
    set_text_colour(Copyright, Qt::blue);
    Copyright->installEventFilter(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setGeometry(120, 312, 282, 14);
    ProgressBar1->hide();

    // FormCreate
    setMask(QRegion(0, 0, width(), height()) & QRegion(30, 30, 470, 320, QRegion::Ellipse));
    const QString logo = platform::resolve_path(app::program_folder,
                                                QStringLiteral("skins/default/images/logo.jpg"));
    if (QFile::exists(logo)) {
        palette.setColor(QPalette::Window, Qt::white);
        setPalette(palette);
        imgPicture->setPixmap(logo_picture(logo));
        set_text_colour(Version, Qt::black);
        set_text_colour(Label2, Qt::black);
        Version->setText(QStringLiteral("Version ") + app::version_dotted);
    } else {
        set_text_colour(Version, Qt::white);
        set_text_colour(Label2, Qt::white);
    }
    ProductName->raise();
    Version->raise();
    Label2->raise();
    Copyright->raise();
    ProgressBar1->raise();
    connect(this, &QDialog::finished, this, &AboutBox::closed);
}

void AboutBox::show_as_splash() {
    ProgressBar1->setMaximum(100);
    show();
    repaint();
    ProgressBar1->show();
}

void AboutBox::advance(int step) {
    ProgressBar1->setValue(ProgressBar1->value() + step);
}

void AboutBox::CopyrightClick() {
    const QString file = platform::resolve_path(app::program_folder, QStringLiteral("copyrt.rtf"));
    if (QFile::exists(file))
        emit noticeRequested(
            {file, QStringLiteral("Copyright"), QStringLiteral("Brevik Copyright."), false});
}

void AboutBox::keyReleaseEvent(QKeyEvent*) {
    close();
}

void AboutBox::mouseReleaseEvent(QMouseEvent*) {
    close();
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Copyright)
            CopyrightClick();
        else
            close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
