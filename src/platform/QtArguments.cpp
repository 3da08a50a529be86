/*
 * Keeps 8-bit local copies of the arguments and an argv of pointers into them.
 */
#include "platform/QtArguments.h"

namespace platform {

QtArguments::QtArguments(const QStringList& arguments, const QString& qt_platform) {
    for (const QString& a : arguments)
        m_storage << a.toLocal8Bit();
    if (!qt_platform.isEmpty())
        m_storage << QByteArrayLiteral("-platform") << qt_platform.toLocal8Bit();
    // Pointers are taken only after storage is complete, so no later append moves the bytes.
    for (QByteArray& a : m_storage)
        m_pointers.push_back(a.data());
    m_argc = int(m_pointers.size());
    // The terminating null is not counted in argc.
    m_pointers.push_back(nullptr);
}

} // namespace platform
