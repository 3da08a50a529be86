#include "run/PictureLoader.h"

#include "platform/FileOps.h"

#include <QFile>
#include <QImageReader>

namespace run {

QSize fitted_size(const QSize& natural, const QSize& room) {
    if (room.isEmpty() || (natural.width() <= room.width() && natural.height() <= room.height()))
        return natural;
    // Never down to nothing: a sliver of a very wide picture keeps one pixel.
    return natural.scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

PictureLoader::~PictureLoader() {
    clear();
}

QImage PictureLoader::decode(const QString& file) {
    // A pipe in place of a picture would hold the decode, and the question waiting for it.
    QFile opened;
    if (!platform::open_regular_file(file, opened))
        return {};
    QImageReader reader(&opened);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void PictureLoader::prepare(const QString& file) {
    for (const Entry& e : std::as_const(m_entries))
        if (e.file == file)
            return;
    if (m_entries.size() >= kept)
        m_entries.removeFirst();
    m_entries << Entry{file, std::async(std::launch::async, &PictureLoader::decode, file).share()};
}

QImage PictureLoader::picture(const QString& file) {
    prepare(file);
    for (const Entry& e : std::as_const(m_entries))
        if (e.file == file)
            return e.image.get();
    return {};
}

void PictureLoader::clear() {
    for (const Entry& e : std::as_const(m_entries))
        e.image.wait();
    m_entries.clear();
}

} // namespace run
