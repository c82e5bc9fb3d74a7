#pragma once

#include <QQmlEngine>
#include <QQuickWindow>

#include <memory>

// A window made from QML text in a scene test, with the OrvoOS module importable. window is null
// (and the errors printed) when the text does not load; the engine outlives the window.
struct QmlWindow
{
    explicit QmlWindow(const char *qml);

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};
