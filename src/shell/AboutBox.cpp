#include "shell/AboutBox.h"

#include "platform/Paths.h"
#include "store/ProgramValues.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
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

AboutBox::AboutBox(const store::ProgramValues& values, QWidget* parent)
    : QDialog(parent), m_values(values) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Brevik 2.0"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(522, 353);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);

    // The picture carries its own name mark: it is drawn in the upper part of the ellipse,
    // and the texts below it, where they never print over it.
    imgPicture = make_label(this, "imgPicture", {}, QRect(99, 18, 324, 249));
    imgPicture->setScaledContents(true);
    imgPicture->installEventFilter(this);
    ProductName = make_label(this, "ProductName", QStringLiteral("Brevik"), QRect(0, 110, 522, 60));
    ProductName->setAlignment(Qt::AlignCenter);
    QFont title(QStringLiteral("Century Schoolbook"));
    title.setPixelSize(32);
    title.setBold(true);
    title.setItalic(true);
    ProductName->setFont(title);
    Version =
        make_label(this, "Version", QStringLiteral("Version: 2.00.11"), QRect(120, 222, 282, 18));
    QFont small = font;
    small.setPixelSize(13);
    Version->setFont(small);
    Label2 = make_label(this, "Label2", QStringLiteral("Press any key to close this window  "),
                        QRect(120, 242, 282, 18));
    Copyright =
        make_label(this, "Copyright", QStringLiteral("Copyright notice"), QRect(120, 262, 282, 18));
    for (QLabel* l : {Version, Label2, Copyright})
        l->setAlignment(Qt::AlignCenter);
    Copyright->setCursor(Qt::PointingHandCursor);
    Copyright->setToolTip(QStringLiteral("Display copyright information"));
    QFont link(QStringLiteral("Arial"));
    link.setPixelSize(13);
    link.setBold(true);
    Copyright->setFont(link);
    Copyright->installEventFilter(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setGeometry(120, 290, 282, 14);
    ProgressBar1->hide();

    // FormCreate
    setMask(QRegion(0, 0, width(), height()) & QRegion(30, 30, 470, 320, QRegion::Ellipse));
    const QString logo = platform::resolve_path(m_values.program_folder,
                                                QStringLiteral("skins/default/images/logo.jpg"));
    if (QFile::exists(logo)) {
        m_background = Qt::white;
        imgPicture->setPixmap(logo_picture(logo));
        ProductName->hide(); // the picture shows the name
        set_text_colour(Version, Qt::black);
        set_text_colour(Label2, Qt::black);
        set_text_colour(Copyright, Qt::blue);
        Version->setText(QStringLiteral("Version ") + m_values.version_dotted);
    } else {
        m_background = Qt::black;
        set_text_colour(ProductName, Qt::white);
        set_text_colour(Version, Qt::white);
        set_text_colour(Label2, Qt::white);
        set_text_colour(Copyright, QColor(0x8c, 0xb4, 0xff)); // a blue that reads on black
    }
    ProductName->raise();
    Version->raise();
    Label2->raise();
    Copyright->raise();
    ProgressBar1->raise();
    connect(this, &QDialog::finished, this, &AboutBox::closed);
}

// The box keeps its own background whatever colours the skin gives the windows: its
// texts are coloured for it.
void AboutBox::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), m_background);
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
    const QString file =
        platform::resolve_path(m_values.program_folder, QStringLiteral("copyrt.rtf"));
    if (QFile::exists(file))
        emit noticeRequested(
            {file, QStringLiteral("Copyright"), QStringLiteral("Brevik Copyright."), false});
}

// Only a key pressed while the box is up closes it: the release of the Enter that chose
// the menu item, or that closed the notice shown over the box, is not the user's answer.
void AboutBox::keyPressEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat())
        m_pressed.insert(event->key());
    event->accept();
}

void AboutBox::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat() || !m_pressed.contains(event->key()))
        return;
    close();
}

void AboutBox::showEvent(QShowEvent* event) {
    m_pressed.clear();
    QDialog::showEvent(event);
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
