#include "shell/PluginPreload.h"

#include <QImageReader>
#include <QSqlDatabase>

namespace shell {

namespace {
void preload() {
    QImageReader::supportedImageFormats();
    // A connection made and dropped in this thread: the driver object lives and dies
    // here, and its plugin stays loaded for the group connections.
    const QString name = QStringLiteral("plugin-preload");
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    QSqlDatabase::removeDatabase(name);
}
} // namespace

PluginPreload::PluginPreload() : m_thread(preload) {}

PluginPreload::~PluginPreload() {
    m_thread.join();
}

} // namespace shell
