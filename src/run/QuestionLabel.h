#pragma once

#include <QLabel>

// A one-line centred label for the question of a runner. A run shows the same few
// questions again and again, so each text is drawn once into a cached picture and
// copied from there; showing the next question then costs a copy, not a text layout.
class QuestionLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPixmap rendered();

    // What the cached pictures were drawn with (font, colour, pixel ratio), made once
    // rather than at every paint.
    QString m_look;
    qreal m_look_ratio = 0;
};
