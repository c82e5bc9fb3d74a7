#pragma once

#include "Model/SystemState/AppWindowModels.h"

#include <QHash>
#include <QUuid>

#include <functional>

class ExplorerModel;
class WindowTable;

// The browser's side of its windows in the window table: the models of the further browser
// windows, each kept under its browser key from the window's opening until it closes. Explorer's
// main window shows the main model, which stays with the browser's services.
class BrowserWindows : public AppWindowModels
{
public:
    // main may be null (titles then name no tab); maker makes the model of a new window, private
    // or not, and may answer null.
    BrowserWindows(ExplorerModel *main, std::function<ExplorerModel *(bool isPrivate)> maker,
                   QObject *parent = nullptr);

    // The models of the further windows by their browser key's id; owned here, as children.
    const QHash<QUuid, ExplorerModel *> &models() const { return m_models; }

    // The model a window shows: a further browser window's own, as registered with the table,
    // else main.
    static ExplorerModel *shownModel(const WindowTable &windows, const WindowKey &key, ExplorerModel *main);

    std::optional<WindowKey> makeWindow(const NewWindow &window) override;
    QObject *model(const WindowKey &key) const override;
    // The title of the tab the window shows.
    QString windowTitle(const WindowKey &key) const override;
    void windowClosed(const WindowKey &key) override;

private:
    ExplorerModel *m_main;
    std::function<ExplorerModel *(bool isPrivate)> m_maker;
    QHash<QUuid, ExplorerModel *> m_models;
};
