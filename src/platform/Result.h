#pragma once

#include <QString>

namespace platform {

// What an operation that can fail did: files, queries, commands, the history. An empty
// error means success; otherwise the error says in the user's words what went wrong and
// with what (the file, the statement's engine message), and `code` is the system's or the
// engine's error number when there is one. Callers test it as a bool and show `error`.
struct Result {
    QString error;
    int code = 0;

    explicit operator bool() const { return error.isEmpty(); }

    static Result success() { return {}; }
    static Result failure(QString error, int code = 0) { return {std::move(error), code}; }
};

} // namespace platform
