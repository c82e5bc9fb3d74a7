#pragma once

#include <QByteArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QString>
#include <QTest>
#include <QUrl>

// Imports the web engine's QML module, as a test's set-up does before any page is made. Qt 6.4's
// module warns about three of its own types when the first import registers them; those warnings
// are expected here. Returns the import's error, empty when it worked.
inline QString importEngineModule()
{
    for (const char *type : {"QWebEngineCertificateError", "QWebEngineFullScreenRequest", "QWebEngineLoadingInfo"})
        QTest::ignoreMessage(QtWarningMsg, QByteArray(type) + " is neither a QObject, nor default- and copy-constructible."
                                                              " You should not use it as a QML type.");
    QQmlEngine engine;
    QQmlComponent module(&engine);
    module.setData("import QtQml\nimport QtWebEngine\nQtObject {}", QUrl());
    return module.isReady() ? QString() : module.errorString();
}
