#pragma once

#include <QRect>

namespace run {

// Where the situation text goes and how large its type is.
struct DescriptionLayout {
    QRect geometry;
    int points = 16;
};

// A long text (above 150 characters) runs across the whole window in small type, a
// medium one beside the choices on a window wider than 650 pixels, and a short one
// (below 50) large and lower, close to the picture. `length` is that of the longest
// situation of the run.
DescriptionLayout description_layout(int length, int window_width);

} // namespace run
