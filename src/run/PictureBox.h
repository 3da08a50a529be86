#pragma once

#include <QImage>
#include <QWidget>

// A question's picture at the size it was decoded, scaled down with its proportions kept
// when it is larger than the room it has, or a short note in its place when the picture
// cannot be shown. Paints the decoded image directly, so a picture that fits (the loader
// decodes a large one to fit) costs no conversion when its question appears.
class PictureBox : public QWidget {
public:
    using QWidget::QWidget;

    void set_image(const QImage& image);
    void set_note(const QString& note);
    void clear();
    // The most the picture may take, from the box's place to the window's edges.
    void set_room(const QSize& room);

    // The picture as given, before any fitting here.
    const QImage& image() const { return m_image; }
    QString note() const { return m_note; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fit();

    QImage m_image;
    QImage m_shown; // the picture, or a copy scaled down to the room
    QString m_note;
    QSize m_room;
};
