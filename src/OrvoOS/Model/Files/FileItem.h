#pragma once

#include "Model/AppID.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QMetaType>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One listed entry of a folder, or one app of the virtual Applications folder. A plain value:
// its identity is its url, while equality compares every field.
struct FileItem
{
    Q_GADGET
    QML_VALUE_TYPE(fileItem)
    Q_PROPERTY(QUrl url MEMBER url)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(bool isDirectory MEMBER isDirectory)
    Q_PROPERTY(bool isPackage MEMBER isPackage)
    Q_PROPERTY(QVariant size READ sizeValue)
    Q_PROPERTY(QVariant modified READ modifiedValue)
    Q_PROPERTY(QString kind MEMBER kind)
    Q_PROPERTY(QString app READ appRawValue)

public:
    // The scheme of app addresses: "orvoos-app:/music" is the Music app.
    static QString appScheme() { return QStringLiteral("orvoos-app"); }

    QUrl url;
    QString name;
    bool isDirectory = false;
    bool isPackage = false;
    std::optional<qint64> size;
    std::optional<QDateTime> modified;
    QString kind;

    QUrl id() const { return url; }
    // The app an app address names; none for an unknown app and for every other scheme.
    std::optional<AppID> app() const;

    static FileItem appEntry(AppID app);
    static QUrl appAddress(AppID app);

    bool operator==(const FileItem &other) const = default;

private:
    // Undefined in QML when absent.
    QVariant sizeValue() const { return size ? QVariant(*size) : QVariant(); }
    QVariant modifiedValue() const { return modified ? QVariant(*modified) : QVariant(); }
    // The raw value of app(), empty when it names none.
    QString appRawValue() const;
};

size_t qHash(const FileItem &item, size_t seed = 0) noexcept;

Q_DECLARE_METATYPE(FileItem)
