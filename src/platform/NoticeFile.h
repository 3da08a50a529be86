#pragma once

#include "platform/RtfToHtml.h"

#include <QString>

namespace platform {

// A notice file as the information window shows it: RTF turned into HTML, anything else
// as plain text. Notices are a few pages at most; a larger file is refused unread, so a
// stray or hostile file cannot stall the program or exhaust its memory.
struct NoticeText {
    enum class Kind { Html, Plain, Refused };
    Kind kind = Kind::Plain;
    QString text; // for Refused: a short message naming the file
};

// 1 MB: a generous notice is a few dozen KB.
constexpr qint64 notice_size_limit = 1024 * 1024;
// What a rich-text view lays out within a fraction of a second, whatever the text is made
// of; a notice of a few pages has a few hundred lines. Its time grows with both, and a
// megabyte of line breaks or of one paragraph would take minutes, so a notice beyond
// either is refused too (bench/notice_bench measures the worst that passes).
constexpr TextExtent notice_extent_limit{5000, 100'000};

NoticeText load_notice(const QString& path);

} // namespace platform
