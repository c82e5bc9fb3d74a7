#pragma once

#include "Model/Files/FileItem.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <optional>

class UserDefaults;

// What a Files window shows beside its folder: the item being renamed, the preview and info
// panels, the item a context menu is open on, the anchor of a range selection, the tag being
// renamed, the view mode and the places hidden from the sidebar. The view mode and the hidden
// places are kept in the defaults. The desktop's icons share the context item.
class FilesViewState : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QUrl renaming READ renaming WRITE setRenaming NOTIFY renamingChanged)
    Q_PROPERTY(QVariant preview READ previewValue WRITE setPreviewValue NOTIFY previewChanged)
    Q_PROPERTY(QVariant info READ infoValue WRITE setInfoValue NOTIFY infoChanged)
    Q_PROPERTY(QUrl contextItem READ contextItem WRITE setContextItem NOTIFY contextItemChanged)
    Q_PROPERTY(QUrl selectionAnchor READ selectionAnchor WRITE setSelectionAnchor NOTIFY selectionAnchorChanged)
    Q_PROPERTY(QString renamingTag READ renamingTagName WRITE setRenamingTag NOTIFY renamingTagChanged)
    // The raw value: "icons" or "list".
    Q_PROPERTY(QString viewMode READ viewModeRaw WRITE setViewModeRaw NOTIFY viewModeChanged)
    Q_PROPERTY(QStringList hiddenPlaces READ hiddenPlacesList WRITE setHiddenPlacesList NOTIFY hiddenPlacesChanged)

public:
    enum class ViewMode { icons, list };

    explicit FilesViewState(UserDefaults &defaults, QObject *parent = nullptr);

    QUrl renaming() const { return m_renaming; }
    void setRenaming(const QUrl &url);
    std::optional<FileItem> preview() const { return m_preview; }
    void setPreview(const std::optional<FileItem> &item);
    std::optional<FileItem> info() const { return m_info; }
    void setInfo(const std::optional<FileItem> &item);
    QUrl contextItem() const { return m_contextItem; }
    void setContextItem(const QUrl &url);
    QUrl selectionAnchor() const { return m_selectionAnchor; }
    void setSelectionAnchor(const QUrl &url);
    std::optional<QString> renamingTag() const { return m_renamingTag; }
    void setRenamingTag(const QString &tag);
    ViewMode viewMode() const { return m_viewMode; }
    void setViewMode(ViewMode mode);
    QSet<QString> hiddenPlaces() const { return m_hiddenPlaces; }
    void setHiddenPlaces(const QSet<QString> &places);

Q_SIGNALS:
    void renamingChanged();
    void previewChanged();
    void infoChanged();
    void contextItemChanged();
    void selectionAnchorChanged();
    void renamingTagChanged();
    void viewModeChanged();
    void hiddenPlacesChanged();

private:
    QVariant previewValue() const;
    void setPreviewValue(const QVariant &value);
    QVariant infoValue() const;
    void setInfoValue(const QVariant &value);
    QString renamingTagName() const { return m_renamingTag.value_or(QString()); }
    QString viewModeRaw() const;
    void setViewModeRaw(const QString &raw);
    QStringList hiddenPlacesList() const;
    void setHiddenPlacesList(const QStringList &places);

    UserDefaults &m_defaults;
    QUrl m_renaming;
    std::optional<FileItem> m_preview;
    std::optional<FileItem> m_info;
    QUrl m_contextItem;
    QUrl m_selectionAnchor;
    std::optional<QString> m_renamingTag;
    ViewMode m_viewMode = ViewMode::icons;
    QSet<QString> m_hiddenPlaces;
};
