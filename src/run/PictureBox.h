#pragma once

#include <QImage>
#include <QWidget>

// A question's picture at its natural size, or a short note in its place when the
// picture cannot be shown. Paints the decoded image directly, so a large picture costs
// no conversion when its question appears.
class PictureBox : public QWidget {
public:
    using QWidget::QWidget;

    void set_image(const QImage& image);
    void set_note(const QString& note);
    void clear();

    const QImage& image() const { return m_image; }
    QString note() const { return m_note; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QString m_note;
};
