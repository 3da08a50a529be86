#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <memory>

struct sha256_ctx;

namespace platform {

// SHA-256 of data given in parts, through nettle (the library libarchive itself uses),
// which takes the processor's SHA instructions where there are some: a group of hundreds
// of megabytes is hashed in a fraction of the time Qt's own implementation takes.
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
    std::unique_ptr<sha256_ctx> m_context;
};

} // namespace platform
