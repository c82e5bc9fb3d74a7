/*
 * Loads the desktop's QML from the program's resources into the caller's window; the caller owns
 * the returned item and should delete it before the engine that made it.
 */
#include "DesktopScene.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

std::unique_ptr<QQuickItem> showDesktop(QQmlEngine &engine, QQuickWindow &window)
{
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/OrvoOS/Views/Desktop/DesktopView.qml")));
    std::unique_ptr<QQuickItem> view(qobject_cast<QQuickItem *>(component.create()));
    if (!view) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    window.resize(1280, 800);
    view->setParentItem(window.contentItem());
    view->setSize(QSizeF(1280, 800));
    window.show();
    return view;
}
