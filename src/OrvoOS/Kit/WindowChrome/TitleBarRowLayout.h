#pragma once

#include "Kit/WindowChrome/TitleBarSpace.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Splits a row laid level with the title bar around the switcher, so that its leading and trailing
// controls never run under it. The row's x is in window coordinates.
class TitleBarRowLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TitleBarSpace space READ space WRITE setSpace NOTIFY spaceChanged)
    Q_PROPERTY(qreal rowX READ rowX WRITE setRowX NOTIFY rowChanged)
    Q_PROPERTY(qreal rowWidth READ rowWidth WRITE setRowWidth NOTIFY rowChanged)
    Q_PROPERTY(bool split READ split NOTIFY layoutChanged)
    Q_PROPERTY(qreal leadingWidth READ leadingWidth NOTIFY layoutChanged)
    Q_PROPERTY(qreal spacerWidth READ spacerWidth NOTIFY layoutChanged)
    Q_PROPERTY(qreal trailingWidth READ trailingWidth NOTIFY layoutChanged)

public:
    struct Widths {
        bool split = false;
        qreal leading = 0;
        qreal spacer = 0;
        qreal trailing = 0;
    };
    // Without a switcher (or before the row is measured) the row is not split and the widths are 0.
    static Widths compute(const TitleBarSpace &space, qreal rowX, qreal rowWidth);

    using QObject::QObject;

    TitleBarSpace space() const { return m_space; }
    void setSpace(const TitleBarSpace &space);
    qreal rowX() const { return m_rowX; }
    void setRowX(qreal x);
    qreal rowWidth() const { return m_rowWidth; }
    void setRowWidth(qreal width);
    bool split() const { return m_widths.split; }
    qreal leadingWidth() const { return m_widths.leading; }
    qreal spacerWidth() const { return m_widths.spacer; }
    qreal trailingWidth() const { return m_widths.trailing; }

Q_SIGNALS:
    void spaceChanged();
    void rowChanged();
    void layoutChanged();

private:
    void update();

    TitleBarSpace m_space;
    qreal m_rowX = 0;
    qreal m_rowWidth = 0;
    Widths m_widths;
};
