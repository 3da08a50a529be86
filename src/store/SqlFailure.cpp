/*
 * Turns an engine refusal into result text and hands out connection names; the counter is atomic,
 * so names made on different threads stay distinct.
 */
#include "store/SqlFailure.h"

#include <QSqlError>
#include <atomic>

namespace store {

QString engine_words(const QSqlError& error) {
    const QString text = error.databaseText().trimmed();
    // Falls back to Qt's text only when the engine gave no words.
    return text.isEmpty() ? error.text().trimmed() : text;
}

platform::Result sql_failure(const QString& what, const QSqlError& error) {
    return platform::Result::failure(what + QStringLiteral(": ") + engine_words(error));
}

QString unique_connection_name(const QString& prefix) {
    static std::atomic<int> counter{0};
    // Pre-increment, so the first name is "prefix-1".
    return prefix + QLatin1Char('-') + QString::number(++counter);
}

} // namespace store
