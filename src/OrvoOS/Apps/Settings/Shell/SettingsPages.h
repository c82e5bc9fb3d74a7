#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Settings' page catalogue and router for QML. Pages are named by their raw values; an unknown
// name gives empty answers.
class SettingsPages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // SidebarItem values for the sidebar's search text.
    Q_INVOKABLE static QVariantList items(const QString &query);
    // The sidebar row highlighted while the page is shown.
    Q_INVOKABLE static QString sidebarSelection(const QString &shown);
    Q_INVOKABLE static QString title(const QString &page);
    Q_INVOKABLE static QString symbol(const QString &page);
    Q_INVOKABLE static QString blurb(const QString &page);
    Q_INVOKABLE static QColor tint(const QString &page, bool dark);
    // The parent of a sub-page; empty for top-level pages.
    Q_INVOKABLE static QString parentOf(const QString &page);
    // The page's pane; empty when it has none.
    Q_INVOKABLE static QUrl pane(const QString &page);
};
