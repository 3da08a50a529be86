/*
 * Paints the label's text from a pixmap kept in the global QPixmapCache, under a key made of the
 * look plus the text, and draws and inserts the pixmap on a miss. The look string is rebuilt after
 * a font or palette change clears it, or when the device pixel ratio differs.
 */
#include "run/QuestionLabel.h"

#include <QEvent>
#include <QPainter>
#include <QPixmapCache>

void QuestionLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        m_look.clear();
    QLabel::changeEvent(event);
}

QPixmap QuestionLabel::rendered() {
    const qreal ratio = devicePixelRatioF();
    const QColor colour = palette().color(QPalette::WindowText);
    // On a plain background the picture is drawn on it, opaque, so showing it is a copy
    // rather than a blend.
    const QBrush ground = palette().brush(backgroundRole());
    const bool opaque = ground.style() == Qt::SolidPattern && ground.isOpaque();
    if (m_look.isEmpty() || m_look_ratio != ratio) {
        m_look = QStringLiteral("question\x1f") + font().key() + '\x1f' + colour.name() + '\x1f' +
                 (opaque ? ground.color().name() : QStringLiteral("-")) + '\x1f' +
                 QString::number(ratio) + '\x1f';
        m_look_ratio = ratio;
    }
    const QString key = m_look + text();
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    const QFontMetrics metrics(font());
    // The picture is the text's advance plus 4 pixels wide and one font line tall in
    // device-independent pixels; the pixmap itself is ratio times larger.
    const QSize size(metrics.horizontalAdvance(text()) + 4, metrics.height());
    picture = QPixmap(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(opaque ? ground.color() : QColor(Qt::transparent));
    QPainter p(&picture);
    p.setFont(font());
    p.setPen(colour);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text());
    p.end();
    QPixmapCache::insert(key, picture);
    return picture;
}

void QuestionLabel::paintEvent(QPaintEvent*) {
    if (text().isEmpty())
        return;
    const QPixmap picture = rendered();
    const QSizeF size = picture.deviceIndependentSize();
    QPainter p(this);
    // Centred in the label; a picture wider than the label gets a negative offset and is clipped
    // on both sides.
    p.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), picture);
}
