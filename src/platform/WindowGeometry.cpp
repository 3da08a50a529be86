#include "platform/WindowGeometry.h"

#include <algorithm>

namespace platform {

namespace {
// The start of a span of `length` on [area_start, area_start + area_length): the end is
// pulled in first, then the start, so a span longer than the area keeps its start on it.
int fit_span(int start, int length, int area_start, int area_length) {
    start = std::min(start, area_start + area_length - length);
    return std::max(start, area_start);
}
} // namespace

QRect fit_frame(const QRect& frame, const QSize& smallest, const QRect& area, bool placed) {
    const QSize size = frame.size().boundedTo(area.size()).expandedTo(smallest);
    if (!placed)
        return QRect(frame.topLeft(), size);
    return QRect(fit_span(frame.x(), size.width(), area.x(), area.width()),
                 fit_span(frame.y(), size.height(), area.y(), area.height()), size.width(),
                 size.height());
}

} // namespace platform
