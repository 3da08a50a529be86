#include "store/CaseFolding.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#include <unicode/stringoptions.h>
#include <unicode/ustring.h>

namespace store {

namespace {
int compare_bytes(const char* a, int na, const char* b, int nb) {
    if (const int c = std::memcmp(a, b, size_t(std::min(na, nb))); c != 0)
        return c;
    return na - nb;
}

int ascii_lower(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// UTF-8 text as the engine hands it over. Plain ASCII is compared in place, as the
// engine's own NOCASE does; from the first other character on, both rests are folded.
// The folding of the equal ASCII part before it is equal, so the rests decide.
int folded_collation(void*, int na, const void* va, int nb, const void* vb) {
    const auto* a = static_cast<const unsigned char*>(va);
    const auto* b = static_cast<const unsigned char*>(vb);
    const int common = std::min(na, nb);
    int i = 0;
    for (; i < common && a[i] < 0x80 && b[i] < 0x80; ++i)
        if (const int d = ascii_lower(a[i]) - ascii_lower(b[i]); d != 0)
            return d;
    if (i == common)
        return na - nb;
    const QByteArray fa =
        folded(QString::fromUtf8(reinterpret_cast<const char*>(a + i), na - i)).toUtf8();
    const QByteArray fb =
        folded(QString::fromUtf8(reinterpret_cast<const char*>(b + i), nb - i)).toUtf8();
    return compare_bytes(fa.constData(), int(fa.size()), fb.constData(), int(fb.size()));
}
} // namespace

// Full folding, as Unicode defines it ("ß" is "ss"); Qt's own folds one unit to one.
QString folded(const QString& name) {
    // No character folds to more than three UTF-16 units.
    QString out(name.size() * 3, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strFoldCase(reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                                         reinterpret_cast<const UChar*>(name.constData()),
                                         int32_t(name.size()), U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status))
        return name.toCaseFolded();
    out.truncate(length);
    return out;
}

bool same_name(const QString& a, const QString& b) {
    return compare_names(a, b) == 0;
}

int compare_names(const QString& a, const QString& b) {
    // UTF-8 bytes sort by code point, as the database does.
    const QByteArray fa = folded(a).toUtf8();
    const QByteArray fb = folded(b).toUtf8();
    return compare_bytes(fa.constData(), int(fa.size()), fb.constData(), int(fb.size()));
}

bool fold_case_in_database(sqlite3* db) {
    return db && sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, folded_collation,
                                             nullptr) == SQLITE_OK;
}

} // namespace store
