#pragma once

#include "Core/Qml/EngineServices.h"

#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ClipboardHistory;

// The small picture of an image entry of the engine's clipboard history, filling the item
// (cropped) in a rounded square. Draws nothing until the picture is made.
class ClipboardThumbnail : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString entryId READ entryId WRITE setEntryId NOTIFY entryIdChanged)

public:
    explicit ClipboardThumbnail(QQuickItem *parent = nullptr);

    QString entryId() const { return m_entryId; }
    void setEntryId(const QString &id);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void entryIdChanged();

private:
    EngineService<ClipboardHistory> m_history;
    QString m_entryId;
};
