/*
 * Mirrors the banners of the system's overlays into list rows and carries out a click on one. Each
 * bannersChanged signal leads to sync, which compares the store with the model's own copy by id
 * and reports single-row removals and insertions to the view. A click dismisses the banner in the
 * store, so its row leaves by that same signal path rather than being removed here.
 */
#include "Views/Banners/BannerStackModel.h"

#include "Core/Properties/AssignChanged.h"
#include "Platform/AppPaths.h"


#include <algorithm>

BannerStackModel::BannerStackModel(QObject *parent) : QAbstractListModel(parent) {}

void BannerStackModel::setSystem(SystemState *system)
{
    if (m_system == system)
        return;
    // Without this, changes in the previous system would keep triggering sync after the switch.
    if (m_system)
        disconnect(&m_system->overlays(), nullptr, this, nullptr);
    m_system = system;
    if (system)
        connect(&system->overlays(), &Overlays::bannersChanged, this, &BannerStackModel::sync);
    Q_EMIT systemChanged();
    sync();
}

void BannerStackModel::setFiles(FilesModel *files)
{
    if (assignChanged(m_files, files))
        Q_EMIT filesChanged();
}

// The store only appends and removes, so dropping the rows it no longer holds and appending the
// new ones keeps the order.
void BannerStackModel::sync()
{
    const QList<Banner> banners = m_system ? m_system->overlays().banners() : QList<Banner>();
    const auto holds = [](const QList<Banner> &list, const QUuid &id) {
        return std::any_of(list.begin(), list.end(), [&](const Banner &banner) { return banner.id == id; });
    };
    // Runs from the end so that a removal does not shift the rows still to be checked. With rows
    // A, B, C and a store of B, C, D, row 0 goes here and D is then inserted at row 2. A row whose
    // id remains is not rewritten.
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        if (!holds(banners, m_rows[row].id)) {
            beginRemoveRows({}, row, row);
            m_rows.removeAt(row);
            endRemoveRows();
        }
    }
    for (const Banner &banner : banners) {
        if (!holds(m_rows, banner.id)) {
            beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
            m_rows.append(banner);
            endInsertRows();
        }
    }
}

void BannerStackModel::activate(const QString &id, const QString &app, const QString &opens)
{
    if (!m_system)
        return;
    m_system->overlays().dismissBanner(id);
    // A settings page takes precedence over the app. If neither text is recognised, the banner is
    // still dismissed but nothing opens.
    if (const std::optional<SettingsPage> page = Pages::settingsPage(opens)) {
        m_system->pages().setSettingsPage(*page);
        m_system->windows().open(AppID::settings);
        return;
    }
    const std::optional<AppID> target = AppIDs::fromRawValue(app);
    if (!target)
        return;
    // Files is pointed at Downloads before its window opens; without a files model it opens
    // wherever it was.
    if (*target == AppID::files && m_files)
        m_files->goTo(AppPaths::downloads(), true);
    m_system->windows().open(*target);
}

int BannerStackModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BannerStackModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Banner &banner = m_rows[index.row()];
    switch (role) {
    case IdRole: return banner.id.toString(QUuid::WithoutBraces);
    case AppRole: return AppIDs::rawValue(banner.app);
    case TitleRole: return banner.title;
    case MessageRole: return banner.message;
    // A banner without a page yields an empty string, since the role hands plain text to the view.
    case OpensRole: return banner.opens ? Pages::rawValue(*banner.opens) : QString();
    default: return {};
    }
}

QHash<int, QByteArray> BannerStackModel::roleNames() const
{
    return {{IdRole, "bannerId"}, {AppRole, "app"}, {TitleRole, "title"}, {MessageRole, "message"},
            {OpensRole, "opens"}};
}

#include "moc_BannerStackModel.cpp"
