/*
 * Fits picture sizes to rooms and keeps a small list of asynchronous decodes keyed by file and
 * room. prepare starts a decode on a worker thread and drops the oldest entry once two are held.
 * picture returns an exact match, else any decode of the same file, else decodes at once. clear
 * and the destructor wait for every pending decode before dropping the entries.
 */
#include "run/PictureLoader.h"

#include "platform/FileOps.h"

#include <QFile>
#include <QImageReader>

namespace run {

QSize fitted_size(const QSize& natural, const QSize& room) {
    // For example, 1600x1200 in an 800x800 room gives 800x600.
    if (room.isEmpty() || (natural.width() <= room.width() && natural.height() <= room.height()))
        return natural;
    // Never down to nothing: a sliver of a very wide picture keeps one pixel.
    return natural.scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

PictureLoader::~PictureLoader() {
    clear();
}

QImage PictureLoader::decode(const QString& file, const QSize& room) {
    // A pipe in place of a picture would hold the decode, and the question waiting for it.
    QFile opened;
    if (!platform::open_regular_file(file, opened))
        return {};
    QImageReader reader(&opened);
    const QSize natural = reader.size();
    const QSize fitted = fitted_size(natural, room);
    // Asking the reader for the scaled size lets formats that support it decode smaller; if a
    // reader ignores the request, the rescale below catches it.
    if (natural.isValid() && fitted != natural)
        reader.setScaledSize(fitted);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (natural.isValid() && image.size() != fitted)
        image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

const PictureLoader::Entry* PictureLoader::find(const QString& file, const QSize& room) const {
    for (const Entry& e : m_entries)
        if (e.file == file && e.room == room)
            return &e;
    return nullptr;
}

void PictureLoader::prepare(const QString& file, const QSize& room) {
    if (find(file, room))
        return;
    if (m_entries.size() >= kept)
        m_entries.removeFirst();
    m_entries << Entry{file, room,
                       std::async(std::launch::async, &PictureLoader::decode, file, room).share()};
}

QImage PictureLoader::picture(const QString& file, const QSize& room) {
    if (const Entry* exact = find(file, room))
        return exact->image.get();
    for (const Entry& e : std::as_const(m_entries))
        if (e.file == file)
            return e.image.get();
    prepare(file, room);
    // prepare appended the new entry last, so get waits for that decode.
    return m_entries.last().image.get();
}

void PictureLoader::clear() {
    for (const Entry& e : std::as_const(m_entries))
        e.image.wait();
    m_entries.clear();
}

} // namespace run
