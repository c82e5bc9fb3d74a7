/*
 * Finds the media module beside the library that holds this code, opens it once and looks up its
 * entry points by name; a failure at any step ends the program through qFatal.
 */
#include "Platform/Media/MediaModule.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <dlfcn.h>

namespace MediaModule {

namespace {

QByteArray modulePath()
{
    Dl_info info = {};
    if (::dladdr(reinterpret_cast<void *>(&entry), &info) == 0 || !info.dli_fname)
        qFatal("the core library cannot tell where it lies");
    const QString core = QFile::decodeName(info.dli_fname);
    return QFile::encodeName(QFileInfo(core).absolutePath() + QStringLiteral("/libOrvoOSMedia.so"));
}

void *openModule()
{
    const QByteArray path = modulePath();
    void *handle = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        qFatal("the media module cannot be opened: %s", ::dlerror());
    return handle;
}

} // namespace

void *entry(const char *name)
{
    // Initialization of a local static runs once even when several threads arrive together, so
    // later calls reuse the same handle.
    static void *const handle = openModule();
    void *symbol = ::dlsym(handle, name);
    if (!symbol)
        qFatal("the media module lacks %s", name);
    return symbol;
}

} // namespace MediaModule
