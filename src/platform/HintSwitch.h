#pragma once

#include <QObject>

namespace platform {

// Pop-up hints (tool tips) on or off for every window of the program at once.
class HintSwitch : public QObject {
public:
    static void set_enabled(bool on);
    static bool enabled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform
