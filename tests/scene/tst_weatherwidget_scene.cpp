/*
 * Runs the weather card in a QML window against a local HTTP server and checks what it shows
 * before a forecast, with one, and without a place. For each test init builds a chain of server,
 * services pointed at the server's addresses, and scene on top of the services. A test then sets
 * the place answer, calls refresh on the model and polls until the result has travelled through
 * HTTP and the model into the QML items, which it finds by object name.
 */
#include "App/SystemServices.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Weather/WeatherModel.h"

#include "LoopbackHttpServer.h"
#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"
#include "TestServices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>

namespace {

const char kWeatherWidgetScene[] = R"(
import QtQuick
import OrvoOS
Window {
    width: 400
    height: 300
    visible: true
    WeatherWidget {
        objectName: "widget"
        width: 260.5
        formats: WidgetFormats { system: SystemState }
    }
}
)";

// Each path is used both to register an answer and to build the endpoint address, so the two
// always match.
const QString kForecast = QStringLiteral("/v1/forecast");
const QString kGeo = QStringLiteral("/api/geo");

// The service's shape, two days from the start of today, 15:00 standing for every hour's label.
QByteArray forecast()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Starting at local midnight with 48 hours leaves enough to show at any time of day: at 23:00
    // the entries from 24 to 47 are still ahead.
    const qint64 midnight = QDateTime(now.date(), QTime(0, 0)).toSecsSinceEpoch();
    QJsonArray times, temps, codes, days;
    // The four arrays are parallel, one entry per hour at the same index. Temperatures run from 10
    // to 33 and start over on the second day, so index 30 holds 16.
    for (int h = 0; h < 48; ++h) {
        times.append(double(midnight + h * 3600));
        temps.append(10.0 + h % 24);
        codes.append(2);
        days.append(1);
    }
    // The current weather is fixed as day with code 2, so the sky colours a test expects do not
    // depend on the hour it runs.
    return QJsonDocument(QJsonObject{
        {"current", QJsonObject{{"time", double(now.toSecsSinceEpoch())}, {"temperature_2m", -0.5}, {"weather_code", 2}, {"is_day", 1}}},
        {"hourly", QJsonObject{{"time", times}, {"temperature_2m", temps}, {"weather_code", codes}, {"is_day", days}}},
        {"daily", QJsonObject{{"time", QJsonArray{double(midnight)}}, {"temperature_2m_max", QJsonArray{24.5}},
                              {"temperature_2m_min", QJsonArray{-0.4}}}},
    }).toJson(QJsonDocument::Compact);
}

} // namespace

// The weather card over a loopback forecast service.
class WeatherWidgetSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        server = std::make_unique<LoopbackHttpServer>();
        // The forecast is answered in every test, while the place has no answer here, so each test
        // that refreshes sets its own.
        server->answer(kForecast, {200, forecast()});
        services = std::make_unique<TestServices>(nullptr, WeatherEndpoints{server->url(kForecast), server->url(kGeo)});
        scene = std::make_unique<QmlScene>(kWeatherWidgetScene, services->root());
        QVERIFY(scene->ready());
        widget = scene->named("widget");
        QVERIFY(widget);
    }
    void cleanup()
    {
        // Teardown goes against the order of init: the scene uses the services' root, and the
        // services hold addresses of the server.
        scene.reset();
        services.reset();
        server.reset();
    }

    // Before a forecast the card is the plain tile with a spinner, at least 104 points tall.
    void withoutAForecastItIsAPlainSpinningCard()
    {
        // No refresh has been asked for, so the model is still idle and loading the scene alone
        // has not changed that.
        QCOMPARE(weather().state(), WeatherModel::State::idle);
        QVERIFY(widget->height() >= 104);
        QVERIFY(scene->named("weatherLoading"));
        QCOMPARE(widget->property("gradientColors").toList().size(), 0);
    }

    void aForecastShowsPlaceTemperatureAndSixHours()
    {
        server->answer(kGeo, {200, R"({"city":"Berlin","latitude":52.52,"longitude":13.405})"});
        weather().refresh();
        QTRY_COMPARE(weather().state(), WeatherModel::State::ready);
        QTRY_VERIFY(scene->named("weatherForecast"));
        QCOMPARE(scene->named("weatherPlace")->property("text").toString(), QStringLiteral("Berlin"));
        // −0.5 °C rounds away from zero.
        QCOMPARE(scene->named("weatherTemperature")->property("text").toString(), QStringLiteral("-1°"));
        // Code 2 by day is the clear sky.
        const QVariantList sky = widget->property("gradientColors").toList();
        QCOMPARE(sky.size(), 2);
        QCOMPARE(sky[0].value<QColor>(), QColor::fromRgbF(0.10, 0.40, 0.80));

        QQuickItem *hours = scene->named("weatherHours");
        // Layout normally waits for the polish step before a frame. Running it now brings the
        // column widths up to date before they are measured.
        SceneQuery::polish(hours);
        const QList<QQuickItem *> columns = hours->childItems();
        QCOMPARE(int(weather().hours().size()), 6);
        int shown = 0;
        for (QQuickItem *column : columns) {
            // The row's child items need not all be columns, so others are skipped and the columns
            // counted separately.
            if (column->inherits("QQuickColumn")) {
                ++shown;
                // Each column gets an equal, unrounded share of the width less 20: 240.5 / 6,
                // about 40.08.
                QCOMPARE(column->width(), (260.5 - 20) / 6);
            }
        }
        QCOMPARE(shown, 6);

        // The hour labels follow the 24-hour setting at once.
        Preferences &preferences = services->root().system().preferences();
        // Both labels are read straight after the setting changes, with no event loop pass
        // between, so the text has to follow synchronously.
        preferences.setUse24Hour(false);
        const QString twelve = firstHourLabel(hours);
        preferences.setUse24Hour(true);
        const QString twentyFour = firstHourLabel(hours);
        QVERIFY2(twelve != twentyFour, qPrintable(twelve + u'|' + twentyFour));
        QVERIFY(twelve.endsWith(QStringLiteral("AM")) || twelve.endsWith(QStringLiteral("PM")));
    }

    void anUnnamedPlaceIsMyLocation()
    {
        server->answer(kGeo, {200, R"({"city":"","latitude":52.52,"longitude":13.405})"});
        weather().refresh();
        QTRY_VERIFY(scene->named("weatherPlace"));
        QCOMPARE(scene->named("weatherPlace")->property("text").toString(), QStringLiteral("My Location"));
    }

    void noPlaceExplainsItself()
    {
        // The forecast would still be answered here; failing the place request alone is enough to
        // bring up the explanation, without sky colours.
        server->answer(kGeo, {500, "no"});
        weather().refresh();
        QTRY_VERIFY(scene->named("weatherNoLocation"));
        QCOMPARE(widget->property("gradientColors").toList().size(), 0);
        QVERIFY(widget->height() >= 80);
    }

private:
    WeatherModel &weather() { return services->root().weather(); }
    // Relies on the hour label being the first child of its column, and gives an empty string when
    // there is no column.
    static QString firstHourLabel(QQuickItem *hours)
    {
        for (QQuickItem *column : hours->childItems()) {
            if (column->inherits("QQuickColumn"))
                return column->childItems().constFirst()->property("text").toString();
        }
        return {};
    }

    // Members are destroyed in reverse order, so this declaration order gives the same teardown as
    // cleanup: scene, services, server.
    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<TestServices> services;
    std::unique_ptr<QmlScene> scene;
    // Owned by the scene, so it is valid only from init until cleanup resets the scene.
    QQuickItem *widget = nullptr;
};

ORVO_TEST_MAIN(WeatherWidgetSceneTest)
#include "tst_weatherwidget_scene.moc"
