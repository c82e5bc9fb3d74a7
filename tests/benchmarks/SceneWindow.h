#pragma once

// A part of the system's interface (the Files window, the desktop's icon layer) made from its QML
// by the test services' engine, as the program makes it, in a window of its own. Rows beyond the
// edge of a view are made between frames, as in the program's main window.

#include "BenchmarkSupport.h"
#include "SceneQuery.h"
#include "TestServices.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <memory>

namespace Benchmark {

// Draws as the program does, through OpenGL on the display, unless the platform was chosen
// otherwise. Call before usePrivateHome, which otherwise draws off any display.
inline void drawOnTheDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

// With "software" for the benchmark's second argument, draws with Qt Quick's software renderer
// off any display, else as drawOnTheDisplay does; true for software. Call before usePrivateHome.
inline bool chooseRenderer(int argc, char **argv)
{
    const bool software = argc > 2 && QByteArray(argv[2]) == "software";
    if (software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    else
        drawOnTheDisplay();
    return software;
}

class SceneWindow
{
public:
    // Shows the item the QML file (a qrc address) makes; false, with the reason printed, when it
    // cannot be made or shown.
    bool open(TestServices &services, const QString &qml, QSize size)
    {
        m_window.resize(size);
        services.engine().setIncubationController(m_window.incubationController());
        QQmlComponent component(&services.engine(), QUrl(qml));
        m_item.reset(qobject_cast<QQuickItem *>(component.create()));
        if (!m_item) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return false;
        }
        m_item->setParentItem(m_window.contentItem());
        m_item->setSize(size);
        m_window.show();
        return runUntil([this] { return m_window.isExposed(); }, 10000);
    }

    QQuickWindow &window() { return m_window; }

    // The first item of that object name; null when there is none.
    QQuickItem *named(const QString &name) const
    {
        return SceneQuery::named(m_window.contentItem(), name).value(0, nullptr);
    }

private:
    QQuickWindow m_window;
    // Goes before the window.
    std::unique_ptr<QQuickItem> m_item;
};

} // namespace Benchmark
