#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The notice files the Legal pane shows: the bundle's "Legal" folder, and the web engine's
// notices, which ship with the engine installation that is running.
class LegalNotices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The engine's notices, inside its Frameworks folder.
    static QString engineNotices() { return QStringLiteral("ExplorerNotices/LICENSE.txt"); }
    // Longer files are not shown: a text box of megabytes would stall the window.
    static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;

    // The text of a notice file ("AGPL-3.0.txt", or engineNotices() within the running engine's
    // Frameworks folder, empty when none runs); "Licence text not found." when it is missing,
    // unreadable, too long or not UTF-8.
    Q_INVOKABLE static QString text(const QString &file, const QString &engineFrameworks);
    // The same, given where the file lies; empty for none.
    static QString textAt(const QString &path);
    // Section 15 of the bundled licence as it stands there, heading included; empty when the
    // licence cannot be read.
    Q_INVOKABLE static QString warrantyDisclaimer();
    static QString section15(const QString &licence);
    // The open-source components, in the order shown: {name, use, copyright, license, url, file}.
    Q_INVOKABLE static QVariantList components();
    // The address without its scheme, as a link shows it.
    Q_INVOKABLE static QString linkText(const QString &url);
};
