#pragma once

#include "App/Startup.h"
#include "App/SystemServices.h"
#include "Model/SystemState/SystemState.h"

#include "SceneQuery.h"
#include "TestServices.h"
#include "TryWaits.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The whole system started as the program starts it, over a test root (the system clock, no
// battery, the given Wi-Fi host), booted straight to the desktop, its window active for keys.
struct RunningSystem
{
    RunningSystem() = default;
    // Starting again over the defaults a system before it left.
    explicit RunningSystem(const QString &startingDefaults) : services(startingDefaults) {}
    // Over these user defaults, stored before the system reads them.
    explicit RunningSystem(const QVariantMap &defaults)
        : services(nullptr, defaults)
    {
    }
    // Ends as the program ends: no item keeps the focus while the engine tears its windows down.
    ~RunningSystem() { releaseFocusBeforeTeardown(); }

    bool start()
    {
        if (!startSystem(services.root(), engine))
            return false;
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        if (!window)
            return false;
        system().setPrewarmingSystemUI(false);
        system().finishBoot();
        window->requestActivate();
        // A loaded machine can take many seconds to start the whole system.
        if (!QTest::qWaitForWindowActive(window, OrvoTest::kWaitMs))
            return false;
        // The desktop settles from its enlarged boot pose: points are screen points from then on.
        const QRectF square(0, 0, 100, 100);
        return QTest::qWaitFor([this, square] {
            QQuickItem *bar = named(QStringLiteral("menuBar"));
            return bar && bar->mapRectToScene(square) == square;
        }, OrvoTest::kWaitMs);
    }

    SystemState &system() { return services.root().system(); }

    // Waits until the item stands still, fully opaque, where it is shown: a click then lands on it
    // and not where its entrance is passing.
    static bool settled(QQuickItem *item) { return SceneQuery::settled(item); }

    // The first item of that object name; Loaders do not parent their items as objects, so the
    // search walks the visual tree.
    QQuickItem *named(const QString &name) const { return named(window->contentItem(), name); }
    static QQuickItem *named(QQuickItem *root, const QString &name)
    {
        if (root->objectName() == name)
            return root;
        for (QQuickItem *child : root->childItems()) {
            if (QQuickItem *found = named(child, name))
                return found;
        }
        return nullptr;
    }
    // Every item of that object name under root.
    static QList<QQuickItem *> all(QQuickItem *root, const QString &name)
    {
        QList<QQuickItem *> found;
        if (root->objectName() == name)
            found.append(root);
        for (QQuickItem *child : root->childItems())
            found += all(child, name);
        return found;
    }

    // Types text one key at a time into the focused item.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }

    TestServices services;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
};
