/*
 * Keeps one appearance object per QML engine and signals each setting only when its value changes.
 * Attached reads and direct calls both go through of(), which finds the object in a dynamic
 * property of the engine or creates it there.
 */
#include "Kit/Appearance/KitAppearance.h"

#include "Core/Properties/AssignChanged.h"

#include <QQmlEngine>

namespace {

const char kEngineProperty[] = "orvoKitAppearance";

} // namespace

// The engine is the parent, so it deletes the appearance with itself.
KitAppearance::KitAppearance(QQmlEngine &engine) : QObject(&engine)
{
}

KitAppearance *KitAppearance::qmlAttachedProperties(QObject *object)
{
    QQmlEngine *engine = qmlEngine(object);
    return engine ? &of(*engine) : nullptr;
}

KitAppearance &KitAppearance::of(QQmlEngine &engine)
{
    // An unset property yields a null pointer, which leads to creation below.
    if (auto *appearance = qobject_cast<KitAppearance *>(engine.property(kEngineProperty).value<QObject *>()))
        return *appearance;
    auto *appearance = new KitAppearance(engine);
    // Stored as a QObject pointer because the lookup above reads that very type.
    engine.setProperty(kEngineProperty, QVariant::fromValue(static_cast<QObject *>(appearance)));
    return *appearance;
}

void KitAppearance::setDark(bool dark)
{
    if (assignChanged(m_dark, dark))
        Q_EMIT darkChanged();
}

void KitAppearance::setReduceTransparency(bool reduce)
{
    if (assignChanged(m_reduceTransparency, reduce))
        Q_EMIT reduceTransparencyChanged();
}

void KitAppearance::setReduceMotion(bool reduce)
{
    if (assignChanged(m_reduceMotion, reduce))
        Q_EMIT reduceMotionChanged();
}

#include "moc_KitAppearance.cpp"
