#include "App/QmlModule.h"

#include <QQmlEngine>
#include <QThread>

extern void qml_register_types_OrvoOS();

void registerOrvoModule()
{
    static const bool done = (qml_register_types_OrvoOS(), true);
    (void)done;
}

namespace {

// Qt 6.4's image reader ends its thread in its destructor by posting a deletion to the thread and
// then waking it; the thread can take the post, end and free its event dispatcher before the wake
// reaches it, which crashes. Ended here first, as the engine goes and before its children do, the
// thread leaves the destructor nothing to wake.
void endImageReaders(QObject *engine)
{
    for (QThread *thread : engine->findChildren<QThread *>(Qt::FindDirectChildrenOnly)) {
        if (qstrcmp(thread->metaObject()->className(), "QQuickPixmapReader") == 0) {
            thread->quit();
            thread->wait();
        }
    }
}

} // namespace

void addOrvoImportPath(QQmlEngine &engine)
{
    registerOrvoModule();
    engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(&engine, &QObject::destroyed, &endImageReaders);
}
