/*
 * Chooses the situation text's rectangle and point size from its length and the window width.
 */
#include "run/DescriptionLayout.h"

namespace run {

DescriptionLayout description_layout(int length, int window_width) {
    const int w = window_width;
    if (length > 150)
        return {QRect(8, 5, w - 20, 105), 12};
    const bool beside = w > 650;
    const int left = beside ? 210 : 8;
    const int width = beside ? w - 225 : w - 20;
    // For example, length 40 on an 800-pixel window gives the rectangle (210, 55, 575, 55) at 22
    // points.
    if (length < 50)
        return {QRect(left, 55, width, 55), 22};
    return {QRect(left, 5, width, 105), 16};
}

} // namespace run
