/*
 * Turns battery and screen values into shares, flags and localized texts. The functions in
 * HardwareTexts work on plain values alone, while HardwarePaneTexts::screens() feeds them from
 * Qt's list of screens. It builds its rows anew on each call and signals nothing, so a caller must
 * ask again to see a changed screen.
 */
#include "Apps/Settings/Hardware/HardwareTexts.h"

#include "Core/Localization/Localization.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace HardwareTexts {

namespace {

// Truncated toward zero; values no integer holds are held to the ends.
QString whole(double value)
{
    // Checked first because clamping lets NaN through, and converting NaN to an integer is
    // undefined.
    if (!std::isfinite(value))
        return u"0"_s;
    // The bounds fit well within qint64, so the conversion is defined: 59.94 gives 59 and 1e20
    // gives 1000000000000000.
    return QString::number(qint64(std::trunc(std::clamp(value, -1e15, 1e15))));
}

} // namespace

double batteryFill(int level)
{
    return std::clamp(level, 0, 100) / 100.0;
}

bool batteryLow(int level)
{
    return level <= 20;
}

QString resolution(const QSizeF &points, double scale)
{
    // Scaling comes before truncation: a width of 1366 at a scale of 1.25 is 1707.5 and shows as
    // 1707.
    return LF(u"%@ × %@ (looks like), %@ × %@ pixels"_s,
              {whole(points.width()), whole(points.height()), whole(points.width() * scale),
               whole(points.height() * scale)});
}

QString refreshRate(double hertz)
{
    return LF(u"%@ Hz"_s, {whole(hertz)});
}

QString displayName(const QString &connector, const QString &manufacturer, const QString &model)
{
    const QString maker = manufacturer.trimmed();
    const QString product = model.trimmed();
    // A model that already begins with its maker is not given it twice: "Acme" and "ACME 27" show
    // "ACME 27". An empty maker counts as such a beginning, so no stray space appears. A maker
    // without a model is ignored.
    if (!product.isEmpty())
        return product.startsWith(maker, Qt::CaseInsensitive) ? product : maker + u' ' + product;
    static const QStringList panels = {u"eDP"_s, u"LVDS"_s, u"DSI"_s};
    // Connector names usually end in a number, as in "eDP-1", so only the beginning is compared.
    for (const QString &panel : panels) {
        if (connector.startsWith(panel, Qt::CaseInsensitive))
            return L(u"Built-in Display"_s);
    }
    return L(u"Display"_s);
}

QString hdr(double headroom)
{
    if (headroom > 1)
        return LF(u"Yes (up to %.0f× SDR brightness)"_s, {headroom});
    return L(u"No"_s);
}

} // namespace HardwareTexts

QVariantList HardwarePaneTexts::screens()
{
    QVariantList rows;
    const QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *primary = QGuiApplication::primaryScreen();
    // The primary screen is placed first and skipped in the loop, so it gets one row. Without a
    // primary screen, Qt's order stays and no row is marked as main.
    QList<QScreen *> ordered;
    if (primary)
        ordered.append(primary);
    for (QScreen *screen : screens) {
        if (screen != primary)
            ordered.append(screen);
    }
    for (QScreen *screen : ordered) {
        const QString name = HardwareTexts::displayName(screen->name(), screen->manufacturer(), screen->model());
        rows.append(QVariantMap{
            {u"display"_s, screen == primary ? name + u' ' + L(u"(main)"_s) : name},
            {u"resolution"_s, HardwareTexts::resolution(screen->geometry().size(), screen->devicePixelRatio())},
            {u"refreshRate"_s, HardwareTexts::refreshRate(screen->refreshRate())},
            // Qt reports neither a display's brightness headroom nor its colour space.
            {u"hdr"_s, HardwareTexts::hdr(1)},
            {u"colour"_s, u"—"_s},
        });
    }
    return rows;
}

#include "moc_HardwareTexts.cpp"
