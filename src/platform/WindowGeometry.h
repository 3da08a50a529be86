#pragma once

#include <QRect>
#include <QSize>

namespace platform {

// Where a window's frame goes on the free area of its screen: no larger than the area,
// as far as its smallest frame allows, and, when the program placed it (`placed`),
// moved onto the area, its top-left corner (the title bar) first. A window left for the
// window manager to place keeps its position: the window manager puts a window that fits
// onto the area itself.
QRect fit_frame(const QRect& frame, const QSize& smallest, const QRect& area, bool placed);

} // namespace platform
