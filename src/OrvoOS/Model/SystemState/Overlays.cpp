#include "Model/SystemState/SystemState.h"

// At most one overlay is open; opening one closes the other two in the same change. Banners keep
// the newest four, and each goes away by itself five seconds after it was posted.

namespace {
constexpr int kMaxBanners = 4;
constexpr qint64 kBannerLifetimeMs = 5000;
constexpr double kAlertMaxSeconds = 4;
const Spring kBannerDismissSpring{0.29, 0.9};
}

void SystemState::setControlCenterOpen(bool value)
{
    assign(m_controlCenterOpen, value, &SystemState::controlCenterOpenChanged);
}

void SystemState::setSpotlightOpen(bool value)
{
    assign(m_spotlightOpen, value, &SystemState::spotlightOpenChanged);
}

void SystemState::setWidgetsOpen(bool value)
{
    assign(m_widgetsOpen, value, &SystemState::widgetsOpenChanged);
}

void SystemState::setOverlaySpring(Spring spring)
{
    assign(m_overlaySpring, spring, &SystemState::overlaySpringChanged);
}

void SystemState::toggleSpotlight()
{
    setOverlaySpring({0.27, 0.8});
    setControlCenterOpen(false);
    setWidgetsOpen(false);
    setSpotlightOpen(!m_spotlightOpen);
}

void SystemState::toggleControlCenter()
{
    setOverlaySpring({0.25, 0.82});
    setSpotlightOpen(false);
    setWidgetsOpen(false);
    setControlCenterOpen(!m_controlCenterOpen);
}

void SystemState::toggleWidgets()
{
    setOverlaySpring(m_widgetsOpen ? Spring{0.3, 0.9} : Spring{0.46, 0.74});
    setSpotlightOpen(false);
    setControlCenterOpen(false);
    setWidgetsOpen(!m_widgetsOpen);
}

void SystemState::dismissOverlays()
{
    if (!m_controlCenterOpen && !m_spotlightOpen && !m_widgetsOpen)
        return;
    setOverlaySpring({0.25, 0.85});
    setControlCenterOpen(false);
    setSpotlightOpen(false);
    setWidgetsOpen(false);
}

void SystemState::setBannerSpring(Spring spring)
{
    assign(m_bannerSpring, spring, &SystemState::bannerSpringChanged);
}

void SystemState::setBanners(const QList<Banner> &banners)
{
    assign(m_banners, banners, &SystemState::bannersChanged);
}

void SystemState::setAlertPlayer(AlertPlayer player)
{
    m_alertPlayer = std::move(player);
}

void SystemState::notify(const Banner &banner, bool sound)
{
    if (!m_notificationsEnabled)
        return;
    QList<Banner> banners = m_banners;
    banners.append(banner);
    if (banners.size() > kMaxBanners)
        banners.remove(0, banners.size() - kMaxBanners);
    setBannerSpring({0.33, 0.78});
    setBanners(banners);

    if (const auto file = Ringtones::file(m_ringtone); sound && file && m_alertPlayer)
        m_alertPlayer(*file, m_volume, kAlertMaxSeconds);
    // A banner already dismissed or pushed out makes this a no-op.
    m_clock.after(kBannerLifetimeMs, this, [this, id = banner.id] { dismissBanner(id); });
}

void SystemState::dismissBanner(const QUuid &id)
{
    QList<Banner> banners = m_banners;
    if (banners.removeIf([&](const Banner &banner) { return banner.id == id; }) == 0)
        return;
    setBannerSpring(kBannerDismissSpring);
    setBanners(banners);
}

void SystemState::dismissBanner(const QString &id)
{
    dismissBanner(QUuid::fromString(id));
}

void SystemState::notify(const QString &app, const QString &title, const QString &message,
                         const QString &opens, bool sound)
{
    const auto id = AppIDs::fromRawValue(app);
    if (!id)
        return;
    notify(Banner{QUuid::createUuid(), *id, title, message, Pages::settingsPage(opens)}, sound);
}

QVariantList SystemState::bannerList() const
{
    QVariantList list;
    for (const Banner &banner : m_banners) {
        list.append(QVariantMap{
            {QStringLiteral("id"), banner.id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("app"), AppIDs::rawValue(banner.app)},
            {QStringLiteral("title"), banner.title},
            {QStringLiteral("message"), banner.message},
            {QStringLiteral("opens"), banner.opens ? Pages::rawValue(*banner.opens) : QString()},
        });
    }
    return list;
}
