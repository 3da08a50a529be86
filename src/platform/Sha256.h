#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <memory>

namespace platform {

// SHA-256 of data given in parts, through nettle (the library libarchive itself uses),
// which takes the processor's SHA instructions where there are some: a group of hundreds
// of megabytes is hashed in a fraction of the time Qt's own implementation takes. nettle
// is loaded on the first hash, not at start; without it Qt's own hash serves.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(QByteArrayView data);
    // The 32 bytes of the digest; the hash starts afresh.
    QByteArray result();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace platform
