#pragma once

#include <QLibrary>
#include <QString>

namespace platform {

// The first of these folders that exists: `beside` under the program file's own folder (the
// build tree), `beside` in the installation prefix (the program in bin/), or `built`, where
// this build made it (for the build tree's other programs). Empty when none exists.
QString program_folder_of(const QString& beside, const QString& built);

// A part of the program built as a module of its own and loaded on first use, so that the
// libraries only it needs are not loaded when the program starts. Modules live in
// lib/brevik beside the program or in its installation prefix; a loaded module stays loaded.
class ProgramModule {
public:
    explicit ProgramModule(const QString& name);

    // The module's function of that name, loading the module first; null when the module
    // or the function is missing (error() says why).
    QFunctionPointer resolve(const char* function);
    QString error() const { return m_error; }

private:
    QLibrary m_library;
    QString m_error;
};

} // namespace platform
