#pragma once

#include <QProxyStyle>

namespace platform {

// The desktop's own style, but the menu bar's extension button gets its icon when it is
// first drawn. Made at once, that icon has Qt read the list of image-format plugins, the
// costliest step of building the main window, for a button that shows only when the menu
// bar is too narrow for its menus.
class ProgramStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace platform
