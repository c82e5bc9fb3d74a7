#include "ChromiumRuntime.h"

#include <QGuiApplication>
#include <QString>

// The library's one export. It answers null until a GUI application object exists: Qt WebEngine
// comes up inside it, in a process the program prepared before making it.
extern "C" __attribute__((visibility("default"))) ORVOChromiumRuntime *ORVOCreateChromium(const char *frameworksDir)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    return new Webdeck::ChromiumRuntime(QString::fromLocal8Bit(frameworksDir ? frameworksDir : ""));
}
