#pragma once

#include "Core/Clock/Clock.h"
#include "Core/Motion/Spring.h"
#include "Model/SystemState/Banner.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class Preferences;

// The overlays over the desktop (Search, Control Center, the widgets panel) and the notification
// banners. At most one overlay is open; opening one closes the other two in the same change.
// Banners keep the newest four, and each goes away by itself five seconds after it was posted.
class Overlays : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(bool controlCenterOpen READ controlCenterOpen WRITE setControlCenterOpen NOTIFY controlCenterOpenChanged)
    Q_PROPERTY(bool spotlightOpen READ spotlightOpen WRITE setSpotlightOpen NOTIFY spotlightOpenChanged)
    Q_PROPERTY(bool widgetsOpen READ widgetsOpen WRITE setWidgetsOpen NOTIFY widgetsOpenChanged)
    // The shown overlay panel (Control Center or the widgets panel) in screen coordinates, as the
    // panel reports it; a null rectangle while none did.
    Q_PROPERTY(QRectF overlayPanelFrame READ overlayPanelFrameOrNull WRITE setOverlayPanelFrameRaw NOTIFY overlayPanelFrameChanged)
    Q_PROPERTY(int bannerCount READ bannerCount NOTIFY bannersChanged)
    // Oldest first; each {id, app, title, message, opens} with "" for no Settings page.
    Q_PROPERTY(QVariantList banners READ bannerList NOTIFY bannersChanged)
    // The spring of the last overlay change, and of the last banner change.
    Q_PROPERTY(Spring overlaySpring READ overlaySpring NOTIFY overlaySpringChanged)
    Q_PROPERTY(Spring bannerSpring READ bannerSpring NOTIFY bannerSpringChanged)

public:
    // Banners expire on the clock; the preferences decide whether they show and sound.
    Overlays(Clock &clock, const Preferences &preferences, QObject *parent = nullptr);

    bool controlCenterOpen() const { return m_controlCenterOpen; }
    void setControlCenterOpen(bool value);
    bool spotlightOpen() const { return m_spotlightOpen; }
    void setSpotlightOpen(bool value);
    bool widgetsOpen() const { return m_widgetsOpen; }
    void setWidgetsOpen(bool value);
    std::optional<QRectF> overlayPanelFrame() const { return m_overlayPanelFrame; }
    void setOverlayPanelFrame(std::optional<QRectF> frame);
    // Spring 0.27 / 0.8; closes the other two overlays.
    Q_INVOKABLE void toggleSpotlight();
    // Spring 0.25 / 0.82; closes the other two overlays.
    Q_INVOKABLE void toggleControlCenter();
    // Spring 0.46 / 0.74 opening, 0.3 / 0.9 closing; closes the other two overlays.
    Q_INVOKABLE void toggleWidgets();
    // Spring 0.25 / 0.85; nothing when no overlay is open.
    Q_INVOKABLE void dismissOverlays();
    Spring overlaySpring() const { return m_overlaySpring; }

    QList<Banner> banners() const { return m_banners; }
    int bannerCount() const { return int(m_banners.size()); }
    // Posts a banner (spring 0.33 / 0.78) unless notifications are off: the newest four stay,
    // the alert sound plays when asked and a ringtone is chosen, and the banner goes after 5 s.
    void notify(const Banner &banner, bool sound);
    // opens: a Settings page raw value, or "" to open the app; an app of no name posts nothing.
    Q_INVOKABLE void notify(const QString &app, const QString &title, const QString &message,
                            const QString &opens, bool sound);
    // Removes the banners with that id (spring 0.29 / 0.9).
    void dismissBanner(const QUuid &id);
    Q_INVOKABLE void dismissBanner(const QString &id);
    // Removes every banner at once (power off).
    void clearBanners();
    Spring bannerSpring() const { return m_bannerSpring; }
    // Plays a file of the bundle's Audio folder at a volume (0 to 1) for at most maxSeconds; none
    // until set.
    using AlertPlayer = std::function<void(const QString &file, double volume, double maxSeconds)>;
    void setAlertPlayer(AlertPlayer player);

Q_SIGNALS:
    void controlCenterOpenChanged();
    void spotlightOpenChanged();
    void widgetsOpenChanged();
    void overlayPanelFrameChanged();
    void bannersChanged();
    void overlaySpringChanged();
    void bannerSpringChanged();

private:
    template <typename T, typename Signal>
    void assign(T &field, const T &value, Signal signal)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT(this->*signal)();
    }
    void setOverlaySpring(Spring spring);
    QRectF overlayPanelFrameOrNull() const { return m_overlayPanelFrame.value_or(QRectF()); }
    // A null rectangle clears the frame.
    void setOverlayPanelFrameRaw(const QRectF &frame);
    void setBannerSpring(Spring spring);
    void setBanners(const QList<Banner> &banners);
    QVariantList bannerList() const;

    Clock &m_clock;
    const Preferences &m_preferences;
    bool m_controlCenterOpen = false;
    bool m_spotlightOpen = false;
    bool m_widgetsOpen = false;
    std::optional<QRectF> m_overlayPanelFrame;
    QList<Banner> m_banners;
    Spring m_overlaySpring{0.25, 0.85};
    Spring m_bannerSpring{0.33, 0.78};
    AlertPlayer m_alertPlayer;
};
