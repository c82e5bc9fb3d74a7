#include "Apps/Settings/Shell/SettingsRouter.h"

#include <QList>

#include <utility>

namespace SettingsRouter {

namespace {

// One row per page that has a pane. The account and software-update panes come with the account
// and updates work.
const QList<std::pair<SettingsPage, QString>> &table()
{
    static const QList<std::pair<SettingsPage, QString>> rows{
    };
    return rows;
}

} // namespace

QString pane(SettingsPage page)
{
    for (const auto &[routed, file] : table()) {
        if (routed == page)
            return file;
    }
    return {};
}

} // namespace SettingsRouter
