/*
 * Opens the engine library in the folder given, makes sure the export found belongs to that very
 * file, and calls it to make the runtime.
 */
#include "CChromium/ChromiumLoader.h"

#include <ORVOChromium.h>

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

ORVOChromiumRuntime *ORVOLoadChromium(const QString &frameworks)
{
    const QString path = frameworks + QStringLiteral("/libWebdeck.so");
    void *handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    void *symbol = ::dlsym(handle, ORVOCreateChromiumSymbol);
    // dlsym also searches the library's dependencies; the export must be the library's own.
    Dl_info info = {};
    // Both paths are made canonical, so a symbolic link on the way to the folder does not make the
    // library's own export look foreign.
    const bool own = symbol && ::dladdr(symbol, &info) != 0 && info.dli_fname
        && QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath() == QFileInfo(path).canonicalFilePath();
    if (!own) {
        ::dlclose(handle);
        return nullptr;
    }
    const auto create = reinterpret_cast<ORVOCreateChromiumFunction>(symbol);
    return create(QFile::encodeName(frameworks).constData());
}
