#include "platform/NoticeFile.h"

#include "platform/FileOps.h"

#include <QDir>
#include <QLocale>

namespace platform {

namespace {

NoticeText refused(const QString& path, const QString& why) {
    return {NoticeText::Kind::Refused, QStringLiteral("The notice file %1 %2 and is not shown.")
                                           .arg(QDir::toNativeSeparators(path), why)};
}

NoticeText too_long(const QString& path) {
    const QLocale locale;
    return refused(path, QStringLiteral("has more than %1 lines or %2 characters")
                             .arg(locale.toString(qint64(notice_extent_limit.lines)),
                                  locale.toString(qint64(notice_extent_limit.characters))));
}

// Every character that starts a new line in a plain-text view: line feed, carriage return
// (a pair of them once), the line and paragraph separators and the two characters a rich-
// text document keeps for frames.
TextExtent extent_of(const QString& plain) {
    TextExtent extent{1, plain.size()};
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const char16_t ch = plain[i].unicode();
        if (ch == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n')
            continue;
        if (ch == '\n' || ch == '\r' || ch == 0x2028 || ch == 0x2029 || ch == 0xFDD0 ||
            ch == 0xFDD1)
            ++extent.lines;
    }
    return extent;
}

} // namespace

NoticeText load_notice(const QString& path) {
    QByteArray data;
    // One byte more than allowed tells a file at the limit from a larger one.
    if (const Result read = read_file(path, data, notice_size_limit + 1); !read)
        return {NoticeText::Kind::Refused,
                QStringLiteral("The notice file cannot be read and is not shown: ") + read.error};
    if (data.size() > notice_size_limit)
        return refused(
            path, QStringLiteral("is larger than %1 MB").arg(notice_size_limit / (1024 * 1024)));
    if (looks_like_rtf(data)) {
        const std::optional<QString> html = rtf_to_html_within(data, notice_extent_limit);
        if (!html)
            return too_long(path);
        return {NoticeText::Kind::Html, *html};
    }
    const QString plain = QString::fromUtf8(data);
    if (extent_of(plain).exceeds(notice_extent_limit))
        return too_long(path);
    return {NoticeText::Kind::Plain, with_break_opportunities(plain)};
}

} // namespace platform
