/*
 * Finds a program module in the module folder and loads it only when a function is first asked
 * for; a failed load or a missing function leaves its reason in m_error.
 */
#include "platform/ProgramModule.h"

#include "platform/Paths.h"


namespace platform {

ProgramModule::ProgramModule(const QString& name) {
    const QString folder = program_folder_of(QStringLiteral("lib/brevik"),
                                             QStringLiteral(BREVIK_BUILD_MODULE_DIR));
    // Without a module folder the plain name still gives a useful error.
    m_library.setFileName(folder + QStringLiteral("lib") + name);
}

QFunctionPointer ProgramModule::resolve(const char* function) {
    // Called on every resolve; QLibrary returns at once when the library is already loaded.
    if (!m_library.load()) {
        m_error = m_library.errorString();
        return nullptr;
    }
    const QFunctionPointer found = m_library.resolve(function);
    if (!found)
        m_error = m_library.fileName() + QStringLiteral(" has no function ") +
                  QLatin1String(function);
    return found;
}

} // namespace platform
