#include "run/PictureBox.h"

#include <QPaintEvent>
#include <QPainter>

void PictureBox::set_image(const QImage& image) {
    m_image = image;
    m_note.clear();
    resize(image.size());
    update();
}

void PictureBox::set_note(const QString& note) {
    m_image = QImage();
    m_note = note;
    resize(fontMetrics().horizontalAdvance(note) + 16, fontMetrics().height() + 16);
    update();
}

void PictureBox::clear() {
    m_image = QImage();
    m_note.clear();
    update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (!m_image.isNull()) {
        p.drawImage(event->rect(), m_image, event->rect());
        return;
    }
    if (!m_note.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawText(rect(), Qt::AlignCenter, m_note);
    }
}
