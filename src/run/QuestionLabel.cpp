#include "run/QuestionLabel.h"

#include <QPainter>
#include <QPixmapCache>

QPixmap QuestionLabel::rendered() const {
    const QColor colour = palette().color(QPalette::WindowText);
    const QString key = QStringLiteral("question\x1f") + font().key() + '\x1f' + colour.name() +
                        '\x1f' + QString::number(devicePixelRatioF()) + '\x1f' + text();
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    const QFontMetrics metrics(font());
    const QSize size(metrics.horizontalAdvance(text()) + 4, metrics.height());
    const qreal ratio = devicePixelRatioF();
    picture = QPixmap(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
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
    p.drawPixmap(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), picture);
}
