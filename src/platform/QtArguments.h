#pragma once

#include <QByteArrayList>
#include <QStringList>
#include <vector>

namespace platform {

// The argc/argv handed to the application object, built from the program's own reading of
// its command line plus the options meant for Qt; the storage lives as long as this does.
class QtArguments {
public:
    QtArguments(const QStringList& arguments, const QString& qt_platform);

    int& argc() { return m_argc; }
    char** argv() { return m_pointers.data(); }

private:
    QByteArrayList m_storage;
    std::vector<char*> m_pointers;
    int m_argc = 0;
};

} // namespace platform
