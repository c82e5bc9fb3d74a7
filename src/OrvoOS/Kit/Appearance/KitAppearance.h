#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

// The appearance every kit component follows, read as attached properties from any object:
//   KitAppearance.dark                dark colours (false)
//   KitAppearance.reduceTransparency  opaque fills instead of see-through materials (false)
//   KitAppearance.reduceMotion        no decorative motion (false)
// There is one per engine, shared by all its objects, so that reading it costs no object per item;
// the composition root feeds it from the preferences.
class KitAppearance : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("KitAppearance is an attached type")
    QML_ATTACHED(KitAppearance)
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency NOTIFY reduceTransparencyChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)

public:
    // The appearance of the object's engine; null for an object no engine made.
    static KitAppearance *qmlAttachedProperties(QObject *object);
    // The engine's appearance, made on first use and owned by the engine.
    static KitAppearance &of(QQmlEngine &engine);

    bool dark() const { return m_dark; }
    void setDark(bool dark);
    bool reduceTransparency() const { return m_reduceTransparency; }
    void setReduceTransparency(bool reduce);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);

Q_SIGNALS:
    void darkChanged();
    void reduceTransparencyChanged();
    void reduceMotionChanged();

private:
    explicit KitAppearance(QQmlEngine &engine);

    bool m_dark = false;
    bool m_reduceTransparency = false;
    bool m_reduceMotion = false;
};
