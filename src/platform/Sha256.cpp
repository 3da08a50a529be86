/*
 * Computes SHA-256 through nettle's functions, resolved once for the whole program, or through
 * QCryptographicHash when they cannot all be resolved. Each Sha256 keeps both a nettle context and
 * a Qt hash in its State, and every call checks the shared function table to pick the same one.
 */
#include "platform/Sha256.h"

#include "platform/SystemLibrary.h"

#include <QCryptographicHash>
#include <nettle/sha2.h>

namespace platform {

namespace {

// nettle, loaded when the first hash is made; Qt's own hash where it cannot be had.
struct Nettle {
    decltype(&::nettle_sha256_init) init = nullptr;
    decltype(&::nettle_sha256_update) update = nullptr;
    decltype(&::nettle_sha256_digest) digest = nullptr;
};

const Nettle& nettle() {
    // Built on the first call, from any thread, and kept for the program's life.
    static const Nettle functions = [] {
        SystemLibrary library(QStringLiteral("nettle"), 8);
        Nettle n{library.resolve<decltype(&::nettle_sha256_init)>("nettle_sha256_init"),
                 library.resolve<decltype(&::nettle_sha256_update)>("nettle_sha256_update"),
                 library.resolve<decltype(&::nettle_sha256_digest)>("nettle_sha256_digest")};
        // All three or none: a partial set would start one state and feed or read another.
        return n.init && n.update && n.digest ? n : Nettle{};
    }();
    return functions;
}

} // namespace

struct Sha256::State {
    sha256_ctx context;
    QCryptographicHash fallback{QCryptographicHash::Sha256};
};

Sha256::Sha256() : m_state(std::make_unique<State>()) {
    if (nettle().init)
        nettle().init(&m_state->context);
}

Sha256::~Sha256() = default;

void Sha256::add(QByteArrayView data) {
    if (nettle().update)
        nettle().update(&m_state->context, size_t(data.size()),
                        reinterpret_cast<const uint8_t*>(data.data()));
    else
        m_state->fallback.addData(data);
}

QByteArray Sha256::result() {
    if (!nettle().digest) {
        const QByteArray digest = m_state->fallback.result();
        // Reset so the next hash starts afresh, as nettle's digest does with its context.
        m_state->fallback.reset();
        return digest;
    }
    QByteArray digest(SHA256_DIGEST_SIZE, Qt::Uninitialized);
    nettle().digest(&m_state->context, SHA256_DIGEST_SIZE,
                    reinterpret_cast<uint8_t*>(digest.data()));
    return digest;
}

} // namespace platform
