#include "platform/NoticeFile.h"

#include "platform/FileOps.h"
#include "platform/RtfToHtml.h"

#include <QDir>

namespace platform {

NoticeText load_notice(const QString& path) {
    QByteArray data;
    // One byte more than allowed tells a file at the limit from a larger one.
    if (!read_file(path, data, notice_size_limit + 1))
        return {};
    if (data.size() > notice_size_limit)
        return {NoticeText::Kind::Refused,
                QStringLiteral("The notice file %1 is larger than %2 MB and is not shown.")
                    .arg(QDir::toNativeSeparators(path))
                    .arg(notice_size_limit / (1024 * 1024))};
    if (looks_like_rtf(data))
        return {NoticeText::Kind::Html, rtf_to_html(data)};
    return {NoticeText::Kind::Plain, with_break_opportunities(QString::fromUtf8(data))};
}

} // namespace platform
