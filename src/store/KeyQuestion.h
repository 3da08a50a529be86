#pragma once

#include <QString>

namespace store {

// One custom key of a key test's question query.
struct KeyQuestion {
    QString key;
    QString displayname;
    QString keys;
};

} // namespace store
