#pragma once

#include "Model/AppID.h"
#include "Model/Menus/AppMenuTitle.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>

// The apps' own menus in the menu bar. Each app's titles are registered once, by the composition
// root at start, before any view reads them; the registry owns the tables, and what their
// functions reach must outlive it. The bar knows no app: it asks for the front app's titles when
// the front app changes, and builds one title's rows every time that dropdown opens or its rows
// are read, so rows reflect the app's state of that moment and are never kept. A row's action
// runs on the main thread once the dropdown has closed; it finds what it acts on when it runs.
class CommandMenuRegistry : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Replaces what the app registered before.
    void add(AppID app, QList<AppMenuTitle> titles);
    // In the order the bar shows them; none for an app that registered none.
    QStringList titles(AppID app) const;
    // Empty for a title the app does not show, or one that only places a shared menu.
    QList<MenuItem> items(AppID app, const QString &title) const;

private:
    std::map<AppID, QList<AppMenuTitle>> m_apps;
};
