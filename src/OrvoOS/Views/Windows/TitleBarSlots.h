#pragma once

#include "Kit/WindowChrome/TitleBarSpace.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class WindowChrome;

// The title bar's slot views and the geometry handed to the window's content: the measured widths
// of the switcher and trailing slots (0 when empty), the window's width, and the switcher's centre
// as the chrome reports it (the middle of the window until it does).
class TitleBarSlots : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The window's controller owns its title-bar slots")
    Q_PROPERTY(qreal switcherWidth READ switcherWidth WRITE setSwitcherWidth NOTIFY spaceChanged)
    Q_PROPERTY(qreal trailingWidth READ trailingWidth WRITE setTrailingWidth NOTIFY spaceChanged)
    Q_PROPERTY(TitleBarSpace space READ space NOTIFY spaceChanged)

public:
    explicit TitleBarSlots(QObject *parent = nullptr);

    qreal switcherWidth() const { return m_switcherWidth; }
    void setSwitcherWidth(qreal width);
    qreal trailingWidth() const { return m_trailingWidth; }
    void setTrailingWidth(qreal width);
    TitleBarSpace space() const;

    void setWindowWidth(qreal width);
    void setChrome(WindowChrome *chrome);

Q_SIGNALS:
    void spaceChanged();

private:
    QPointer<WindowChrome> m_chrome;
    qreal m_windowWidth = 0;
    qreal m_switcherWidth = 0;
    qreal m_trailingWidth = 0;
};
