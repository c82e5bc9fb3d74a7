/*
 * Switches the three desktop overlays and keeps the short list of notification banners. The
 * toggles set a spring, close the other two overlays and then flip their own; the plain setters
 * change just one flag. Banners enter through notify, which trims the list, may play a sound and
 * schedules the removal by id. Changes to flags, springs and the banner list mostly pass through
 * assign, which stays silent when the value is equal.
 */
#include "Model/SystemState/Overlays.h"

#include "Model/SystemState/Preferences.h"

namespace {
constexpr int kMaxBanners = 4;
constexpr qint64 kBannerLifetimeMs = 5000;
constexpr double kAlertMaxSeconds = 4;
const Spring kBannerDismissSpring{0.29, 0.9};
}

Overlays::Overlays(Clock &clock, const Preferences &preferences, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_preferences(preferences)
{
}

void Overlays::setControlCenterOpen(bool value)
{
    assign(m_controlCenterOpen, value, &Overlays::controlCenterOpenChanged);
}

void Overlays::setSpotlightOpen(bool value)
{
    assign(m_spotlightOpen, value, &Overlays::spotlightOpenChanged);
}

void Overlays::setWidgetsOpen(bool value)
{
    assign(m_widgetsOpen, value, &Overlays::widgetsOpenChanged);
}

void Overlays::setOverlayPanelFrame(std::optional<QRectF> frame)
{
    assign(m_overlayPanelFrame, frame, &Overlays::overlayPanelFrameChanged);
}

void Overlays::setOverlayPanelFrameRaw(const QRectF &frame)
{
    // QRectF counts as null when width and height are both 0, whatever its position, so such a
    // report clears the frame.
    setOverlayPanelFrame(frame.isNull() ? std::nullopt : std::optional(frame));
}

void Overlays::setOverlaySpring(Spring spring)
{
    assign(m_overlaySpring, spring, &Overlays::overlaySpringChanged);
}

void Overlays::toggleSpotlight()
{
    // The spring goes first, so whoever reacts to the open flags already reads the spring meant
    // for this change.
    setOverlaySpring({0.27, 0.8});
    setControlCenterOpen(false);
    setWidgetsOpen(false);
    setSpotlightOpen(!m_spotlightOpen);
}

void Overlays::toggleControlCenter()
{
    setOverlaySpring({0.25, 0.82});
    setSpotlightOpen(false);
    setWidgetsOpen(false);
    setControlCenterOpen(!m_controlCenterOpen);
}

void Overlays::toggleWidgets()
{
    // Chosen from the state before the flip: a panel open now is about to close and gets the
    // closing spring.
    setOverlaySpring(m_widgetsOpen ? Spring{0.3, 0.9} : Spring{0.46, 0.74});
    setSpotlightOpen(false);
    setControlCenterOpen(false);
    setWidgetsOpen(!m_widgetsOpen);
}

void Overlays::dismissOverlays()
{
    // Returning here also leaves the spring of the last real change in place.
    if (!m_controlCenterOpen && !m_spotlightOpen && !m_widgetsOpen)
        return;
    setOverlaySpring({0.25, 0.85});
    setControlCenterOpen(false);
    setSpotlightOpen(false);
    setWidgetsOpen(false);
}

void Overlays::setBannerSpring(Spring spring)
{
    assign(m_bannerSpring, spring, &Overlays::bannerSpringChanged);
}

void Overlays::setBanners(const QList<Banner> &banners)
{
    assign(m_banners, banners, &Overlays::bannersChanged);
}

void Overlays::setAlertPlayer(AlertPlayer player)
{
    m_alertPlayer = std::move(player);
}

void Overlays::notify(const Banner &banner, bool sound)
{
    // With notifications off the banner is dropped, not kept for later: no sound and no timer
    // either.
    if (!m_preferences.notificationsEnabled())
        return;
    QList<Banner> banners = m_banners;
    banners.append(banner);
    // Banners are appended at the end, so the oldest are at the front: a fifth one pushes out
    // index 0.
    if (banners.size() > kMaxBanners)
        banners.remove(0, banners.size() - kMaxBanners);
    setBannerSpring({0.33, 0.78});
    setBanners(banners);

    // Sound needs all three: the caller's wish, a file for the chosen ringtone, and a player.
    // Calling an unset std::function would throw.
    if (const auto file = Ringtones::file(m_preferences.ringtone()); sound && file && m_alertPlayer)
        m_alertPlayer(*file, m_preferences.volume(), kAlertMaxSeconds);
    // A banner already dismissed or pushed out makes this a no-op.
    m_clock.after(kBannerLifetimeMs, this, [this, id = banner.id] { dismissBanner(id); });
}

void Overlays::dismissBanner(const QUuid &id)
{
    QList<Banner> banners = m_banners;
    // Removal happens on a copy, so an unknown id leaves the list and the spring untouched and
    // emits nothing.
    if (banners.removeIf([&](const Banner &banner) { return banner.id == id; }) == 0)
        return;
    setBannerSpring(kBannerDismissSpring);
    setBanners(banners);
}

void Overlays::clearBanners()
{
    if (m_banners.isEmpty())
        return;
    // Leaves the banner spring as it was. Timers already running for these banners later find no
    // matching id and do nothing.
    m_banners.clear();
    Q_EMIT bannersChanged();
}

void Overlays::dismissBanner(const QString &id)
{
    // Text that is no UUID parses to the null id, which matches none of the banners posted by
    // name, since those get a fresh id.
    dismissBanner(QUuid::fromString(id));
}

void Overlays::notify(const QString &app, const QString &title, const QString &message,
                         const QString &opens, bool sound)
{
    const auto id = AppIDs::fromRawValue(app);
    if (!id)
        return;
    notify(Banner{QUuid::createUuid(), *id, title, message, Pages::settingsPage(opens)}, sound);
}

QVariantList Overlays::bannerList() const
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

#include "moc_Overlays.cpp"
