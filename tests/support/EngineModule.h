#pragma once

#include <QByteArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QString>
#include <QTest>
#include <QUrl>

// Qt 6.4's web engine module warns about three of its own types when the first import registers
// them; expected once, from the next import of the module.
inline void expectEngineModuleWarnings()
{
    for (const char *type : {"QWebEngineCertificateError", "QWebEngineFullScreenRequest", "QWebEngineLoadingInfo"})
        QTest::ignoreMessage(QtWarningMsg, QByteArray(type) + " is neither a QObject, nor default- and copy-constructible."
                                                              " You should not use it as a QML type.");
}

// Imports the web engine's QML module, as a test's set-up does before any page is made, with its
// expected warnings. Returns the import's error, empty when it worked.
inline QString importEngineModule()
{
    expectEngineModuleWarnings();
    QQmlEngine engine;
    QQmlComponent module(&engine);
    module.setData("import QtQml\nimport QtWebEngine\nQtObject {}", QUrl());
    return module.isReady() ? QString() : module.errorString();
}
