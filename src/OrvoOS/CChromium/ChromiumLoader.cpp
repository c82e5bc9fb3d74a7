#include "CChromium/ChromiumLoader.h"

#include <ORVOChromium.h>

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

QtMessageHandler g_handler = nullptr;

// Qt WebEngine, opened once the application object exists, warns that it may lack a GL context
// shared with the scene graph. The program asks for that context before making the application
// object, except under the software scene graph, which shares none, so the warning tells nothing.
void dropSharedContextWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("Qt WebEngine seems to be initialized from a plugin")))
        return;
    g_handler(type, context, message);
}

void *openLibrary(const QByteArray &path)
{
    g_handler = qInstallMessageHandler(dropSharedContextWarning);
    void *handle = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    qInstallMessageHandler(g_handler);
    return handle;
}

} // namespace

ORVOChromiumRuntime *ORVOLoadChromium(const QString &frameworks)
{
    const QString path = frameworks + QStringLiteral("/libWebdeck.so");
    void *handle = openLibrary(QFile::encodeName(path));
    if (!handle)
        return nullptr;
    void *symbol = ::dlsym(handle, ORVOCreateChromiumSymbol);
    // dlsym also searches the library's dependencies; the export must be the library's own.
    Dl_info info = {};
    const bool own = symbol && ::dladdr(symbol, &info) != 0 && info.dli_fname
        && QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath() == QFileInfo(path).canonicalFilePath();
    if (!own) {
        ::dlclose(handle);
        return nullptr;
    }
    const auto create = reinterpret_cast<ORVOCreateChromiumFunction>(symbol);
    return create(QFile::encodeName(frameworks).constData());
}
