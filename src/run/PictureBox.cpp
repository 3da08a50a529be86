/*
 * Holds either a picture or a note. set_image fits the picture to the room, set_note sizes the box
 * around its text, and painting shows whichever is set.
 */
#include "run/PictureBox.h"

#include "run/PictureLoader.h"

#include <QPaintEvent>
#include <QPainter>

void PictureBox::set_image(const QImage& image) {
    m_image = image;
    // The old scaled copy is dropped so that fit never reuses one made from a different picture of
    // the same size.
    m_shown = QImage();
    m_note.clear();
    fit();
    update();
}

void PictureBox::set_note(const QString& note) {
    m_image = QImage();
    m_shown = QImage();
    m_note = note;
    resize(fontMetrics().horizontalAdvance(note) + 16, fontMetrics().height() + 16);
    update();
}

void PictureBox::clear() {
    m_image = QImage();
    m_shown = QImage();
    m_note.clear();
    update();
}

void PictureBox::set_room(const QSize& room) {
    if (room == m_room)
        return;
    m_room = room;
    fit();
}

void PictureBox::fit() {
    if (m_image.isNull())
        return;
    const QSize size = run::fitted_size(m_image.size(), m_room);
    // A picture that fits is shown as it is; otherwise the scaled copy is remade only when the
    // fitted size has changed.
    if (size == m_image.size())
        m_shown = m_image;
    else if (size != m_shown.size())
        m_shown = m_image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    resize(size);
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (!m_shown.isNull()) {
        // Copies only the exposed region; image pixels line up with widget pixels because fit
        // resized the box to the shown image.
        p.drawImage(event->rect(), m_shown, event->rect());
        return;
    }
    if (!m_note.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        p.drawText(rect(), Qt::AlignCenter, m_note);
    }
}
