#pragma once

#include "Model/Files/FilesViewState.h"

#include "ManualClock.h"
#include "TestServices.h"

#include <QObject>
#include <QPointF>
#include <QSize>

#include <functional>

class FilesModel;
class QQmlComponent;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

// What the scene tests of the Files window share: a test root that lives as long as the test, and
// for each test function a fresh engine over it with a shown window, the Files app filling it; and
// ways to find and click what the window shows.
class FilesScene : public QObject
{
public:
    // The root's timed steps run on the manual clock, which the test advances, or on the wall
    // clock moved to noon.
    enum class Time { manual, wall };
    explicit FilesScene(Time time);
    ~FilesScene() override;

    // The shown icon cell, or list row, of that name under root.
    static QQuickItem *itemNamed(QQuickItem *root, FilesViewState::ViewMode mode, const QString &name);
    // The path bar's shown component of that name under root.
    static QQuickItem *pathComponent(QQuickItem *root, const QString &name);
    static QPointF centreOf(QQuickItem *item);

protected:
    ManualClock m_clock;
    TestServices m_services;
    QQmlEngine *engine = nullptr;
    QQuickWindow *window = nullptr;
    QQuickItem *app = nullptr;
    QQuickItem *router = nullptr;

    // A fresh engine over the root and a shown, empty window of that size; false, with a warning
    // that fails the test, when the window never shows.
    bool openWindow(QSize size);
    // The same in 900 × 600 with the Files app filling the window, and what beforeShown adds, laid
    // out before it shows; false, with the errors as a warning, when the app cannot be made.
    bool openFiles(const std::function<void()> &beforeShown = {});
    // The desktop's right-click router over the whole window, as the real desktop has it; false,
    // with the errors as a warning, when it cannot be made.
    bool addRouter();
    // Deletes the router, the app, the window and the engine, in that order.
    void closeWindow();

    FilesModel &model();
    // Waits until the shown folder is listed and no file operation is pending.
    bool settled();

    // The shown cell or row of that name, as the app's view mode shows it.
    QQuickItem *itemNamed(const QString &name);
    void click(QQuickItem *item, Qt::KeyboardModifiers modifiers = {});

private:
    void makeWindow(QSize size);
    // The component's item over the whole window; null, with the errors as a warning, when it
    // cannot be made.
    QQuickItem *fillWindow(QQmlComponent &component);
    bool show();
};
