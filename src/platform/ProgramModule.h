#pragma once

#include <QLibrary>
#include <QString>

namespace platform {

// A part of the program built as a module of its own and loaded on first use, so that the
// libraries only it needs are not loaded when the program starts. Modules live in
// lib/brevik beside the program or in its installation prefix; a loaded module stays loaded.
class ProgramModule {
public:
    explicit ProgramModule(const QString& name);

    // The module's function of that name, loading the module first; null when the module
    // or the function is missing (error() says why).
    QFunctionPointer resolve(const char* function);
    // The same, as the function type the module's header declares for it.
    template <typename Function>
    Function resolve_as(const char* function) {
        return reinterpret_cast<Function>(resolve(function));
    }
    QString error() const { return m_error; }

private:
    QLibrary m_library;
    QString m_error;
};

} // namespace platform
