#pragma once

#include "Core/Qml/EngineServices.h"
#include "Model/Files/FileItem.h"
#include "Model/Files/FolderSize.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class FilesModel;
class HostFileSystem;
class SystemState;

// What the Get Info panel tells about an item. The facts (kind, dates, an alias's
// original) are read on a worker as the item is given, and the space the item takes on the disk
// is counted there too; a new item or the panel's end stops the count, so a size shown is always
// the item's own. Names are shown as the disk has them: only the standard folders have a name
// of the system's language.
class FileInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant item READ itemValue WRITE setItemValue NOTIFY itemChanged)
    Q_PROPERTY(QUrl url READ url NOTIFY itemChanged)
    Q_PROPERTY(QString name READ name NOTIFY itemChanged)
    // True until the item's size is counted.
    Q_PROPERTY(bool calculating READ calculating NOTIFY sizeChanged)
    // The counted size in the platform's byte-count form; empty while counting or when missing.
    Q_PROPERTY(QString sizeText READ sizeText NOTIFY sizeChanged)
    // The count found nothing at the item's path: it went after it was shown.
    Q_PROPERTY(bool missing READ missing NOTIFY sizeChanged)
    Q_PROPERTY(bool factsRead READ factsRead NOTIFY factsChanged)
    Q_PROPERTY(QString kind READ kind NOTIFY factsChanged)
    Q_PROPERTY(QString whereText READ whereText NOTIFY factsChanged)
    Q_PROPERTY(QString created READ created NOTIFY factsChanged)
    Q_PROPERTY(QString modified READ modified NOTIFY factsChanged)
    // The folder and name of an alias's original; empty for anything else or a broken alias.
    Q_PROPERTY(QString original READ original NOTIFY factsChanged)

public:
    // What the disk says of the item. The texts built from names are made on the main thread,
    // where the language is.
    struct Facts
    {
        QString kind;
        std::optional<QDateTime> created;
        std::optional<QDateTime> modified;
        // An alias's original; none for anything else and for a broken alias.
        std::optional<QString> original;
    };

    explicit FileInfo(QObject *parent = nullptr);
    ~FileInfo() override;

    // Formats with this system's settings rather than its engine's.
    void use(SystemState &system);
    // Reads this disk rather than that of its engine's files service; it outlives the panel's workers.
    void use(const HostFileSystem &disk);

    // Reads the disk: any thread.
    static Facts facts(const HostFileSystem &disk, const FileItem &item);
    // The folders that lead to an item, outermost first, joined by " › ": from the private disk's
    // name on the private disk, else from the host disk's; at most 64 names.
    static QString locationText(const QUrl &item);
    // An original as "its folder › its name".
    static QString originalText(const QString &original);

    const std::optional<FileItem> &item() const { return m_item; }
    void setItem(const std::optional<FileItem> &item);
    QUrl url() const { return m_item ? m_item->url : QUrl(); }
    QString name() const;
    bool calculating() const { return !m_counted; }
    std::optional<qint64> size() const { return m_size; }
    QString sizeText();
    bool missing() const { return m_counted && !m_size; }
    bool factsRead() const { return m_facts.has_value(); }
    QString kind() const;
    QString whereText() const { return m_facts && m_item ? locationText(m_item->url) : QString(); }
    QString created() { return dateText(m_facts ? m_facts->created : std::nullopt); }
    QString modified() { return dateText(m_facts ? m_facts->modified : std::nullopt); }
    QString original() const { return m_facts && m_facts->original ? originalText(*m_facts->original) : QString(); }

Q_SIGNALS:
    void itemChanged();
    void sizeChanged();
    void factsChanged();

private:
    QVariant itemValue() const;
    void setItemValue(const QVariant &value);
    QString dateText(const std::optional<QDateTime> &date);
    SystemState *system();
    const HostFileSystem *disk();

    EngineService<SystemState> m_system;
    QPointer<SystemState> m_givenSystem;
    bool m_given = false;
    EngineService<FilesModel> m_files;
    const HostFileSystem *m_givenDisk = nullptr;
    std::optional<FileItem> m_item;
    bool m_counted = false;
    std::optional<qint64> m_size;
    std::optional<Facts> m_facts;
    std::unique_ptr<FolderSize::Count> m_count;
    quint64 m_generation = 0;
};
