#include "ChromiumRuntime.h"

#include <QCoreApplication>
#include <QString>

// The library's one export. It answers null once an application object exists: Qt WebEngine must
// prepare the process before that.
extern "C" __attribute__((visibility("default"))) ORVOChromiumRuntime *ORVOCreateChromium(const char *frameworksDir)
{
    if (QCoreApplication::instance())
        return nullptr;
    const QString frameworks = QString::fromLocal8Bit(frameworksDir ? frameworksDir : "");
    Webdeck::ChromiumRuntime::prepareProcess(frameworks);
    return new Webdeck::ChromiumRuntime(frameworks);
}
