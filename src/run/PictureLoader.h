#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <future>

namespace run {

// The size a picture is shown at in a room: its own, or scaled down to fit with its
// proportions kept. A room not yet known (empty) leaves the picture as it is.
QSize fitted_size(const QSize& natural, const QSize& room);

// Decodes question pictures on a worker thread before they are needed, so a large JPEG
// never delays the frame that shows its question. A picture larger than the room it will
// have is decoded to the size that fits there, which also spares reading the rest of a
// large JPEG. Holds the picture being shown and the next one.
class PictureLoader {
public:
    PictureLoader() = default;
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;
    ~PictureLoader();

    // Starts decoding the file for a room (empty: at its natural size) unless it is
    // decoded or being decoded already.
    void prepare(const QString& file, const QSize& room = {});
    // The decoded picture, null when the file is missing or cannot be read. Waits for a
    // decode in progress, also one for another room (whoever shows it fits it); decodes
    // at once a file that was not prepared.
    QImage picture(const QString& file, const QSize& room = {});
    void clear();

    // Reads a picture file, fitted to the room, into a form that paints without
    // conversion.
    static QImage decode(const QString& file, const QSize& room = {});

private:
    struct Entry {
        QString file;
        QSize room;
        std::shared_future<QImage> image;
    };
    const Entry* find(const QString& file, const QSize& room) const;
    static constexpr int kept = 2;

    QList<Entry> m_entries;
};

} // namespace run
