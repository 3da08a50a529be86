#pragma once

#include <QLibrary>
#include <QString>

namespace platform {

// A library of the system loaded on first use rather than at start: a program that links
// it is kept waiting at every start for it and for all it needs in turn. The functions of
// the library's own header are resolved by name, as the type the header declares.
class SystemLibrary {
public:
    // `name` as in lib<name>.so, `version` its major version (the soname's number).
    SystemLibrary(const QString& name, int version) : m_library(name, version) {}

    template <typename Function> Function resolve(const char* function) {
        if (!m_library.isLoaded() && !m_library.load())
            return nullptr;
        return reinterpret_cast<Function>(m_library.resolve(function));
    }
    QString error() const { return m_library.errorString(); }

private:
    QLibrary m_library;
};

} // namespace platform
