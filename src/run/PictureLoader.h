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
// never delays the frame that shows its question. Holds the picture being shown and the
// next one.
class PictureLoader {
public:
    PictureLoader() = default;
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;
    ~PictureLoader();

    // Starts decoding the file unless it is decoded or being decoded already.
    void prepare(const QString& file);
    // The decoded picture, null when the file is missing or cannot be read. Waits for a
    // decode in progress; decodes at once a file that was not prepared.
    QImage picture(const QString& file);
    void clear();

    // Reads a picture file into a form that paints without conversion.
    static QImage decode(const QString& file);

private:
    struct Entry {
        QString file;
        std::shared_future<QImage> image;
    };
    static constexpr int kept = 2;

    QList<Entry> m_entries;
};

} // namespace run
