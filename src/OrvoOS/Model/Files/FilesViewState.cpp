/*
 * Holds a Files window's passing state and passes each change on through one pattern: a setter
 * assigns through assignChanged and emits its signal only where that reports a change. The view
 * mode and the hidden places are also written to the defaults, which the constructor reads once.
 * The variant, raw and list accessors turn the typed values into forms the properties can carry,
 * and their setters end in the typed ones.
 */
#include "Model/Files/FilesViewState.h"

#include "Core/Properties/AssignChanged.h"
#include "Platform/UserDefaults.h"

namespace {

const QString kViewModeKey = QStringLiteral("files.viewMode");
const QString kHiddenPlacesKey = QStringLiteral("files.hiddenPlaces");

} // namespace

// Fills the members directly, not through the setters, so loading neither writes the defaults back
// nor emits a signal.
FilesViewState::FilesViewState(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
{
    const QStringList hidden = m_defaults.stringArrayValue(kHiddenPlacesKey).value_or(QStringList());
    m_hiddenPlaces = QSet<QString>(hidden.begin(), hidden.end());
    // Anything but "list", a missing value included, means icons.
    m_viewMode = m_defaults.stringValue(kViewModeKey) == QStringLiteral("list") ? ViewMode::list
                                                                               : ViewMode::icons;
}

void FilesViewState::setRenaming(const QUrl &url)
{
    if (assignChanged(m_renaming, url))
        Q_EMIT renamingChanged();
}

void FilesViewState::setPreview(const std::optional<FileItem> &item)
{
    if (assignChanged(m_preview, item))
        Q_EMIT previewChanged();
}

QVariant FilesViewState::previewValue() const
{
    // No item reads as an invalid variant.
    return m_preview ? QVariant::fromValue(*m_preview) : QVariant();
}

void FilesViewState::setPreviewValue(const QVariant &value)
{
    // A value that can't become a FileItem, an invalid variant included, clears the preview.
    setPreview(value.canConvert<FileItem>() ? std::optional(value.value<FileItem>()) : std::nullopt);
}

void FilesViewState::setInfo(const std::optional<FileItem> &item)
{
    if (assignChanged(m_info, item))
        Q_EMIT infoChanged();
}

QVariant FilesViewState::infoValue() const
{
    return m_info ? QVariant::fromValue(*m_info) : QVariant();
}

void FilesViewState::setInfoValue(const QVariant &value)
{
    setInfo(value.canConvert<FileItem>() ? std::optional(value.value<FileItem>()) : std::nullopt);
}

void FilesViewState::setContextItem(const QUrl &url)
{
    if (assignChanged(m_contextItem, url))
        Q_EMIT contextItemChanged();
}

void FilesViewState::setSelectionAnchor(const QUrl &url)
{
    if (assignChanged(m_selectionAnchor, url))
        Q_EMIT selectionAnchorChanged();
}

void FilesViewState::setRenamingTag(const QString &tag)
{
    // An empty name ends the renaming; renamingTagName reads that state back as an empty string.
    const std::optional<QString> value = tag.isEmpty() ? std::nullopt : std::optional(tag);
    if (assignChanged(m_renamingTag, value))
        Q_EMIT renamingTagChanged();
}

QString FilesViewState::viewModeRaw() const
{
    return m_viewMode == ViewMode::list ? QStringLiteral("list") : QStringLiteral("icons");
}

void FilesViewState::setViewModeRaw(const QString &raw)
{
    // An unknown string becomes icons here, so it is never stored as given.
    setViewMode(raw == QStringLiteral("list") ? ViewMode::list : ViewMode::icons);
}

void FilesViewState::setViewMode(ViewMode mode)
{
    // Stored before the signal, so a listener that reads the defaults finds the new mode.
    m_defaults.set(kViewModeKey,
        mode == ViewMode::list ? QStringLiteral("list") : QStringLiteral("icons"));
    if (assignChanged(m_viewMode, mode))
        Q_EMIT viewModeChanged();
}

void FilesViewState::setHiddenPlaces(const QSet<QString> &places)
{
    // Written on every assignment, changed or not.
    m_defaults.set(kHiddenPlacesKey, QVariantList(places.begin(), places.end()));
    if (assignChanged(m_hiddenPlaces, places))
        Q_EMIT hiddenPlacesChanged();
}

QStringList FilesViewState::hiddenPlacesList() const
{
    // A set has no fixed order; sorting gives equal sets equal lists.
    QStringList places(m_hiddenPlaces.begin(), m_hiddenPlaces.end());
    places.sort();
    return places;
}

void FilesViewState::setHiddenPlacesList(const QStringList &places)
{
    setHiddenPlaces(QSet<QString>(places.begin(), places.end()));
}

#include "moc_FilesViewState.cpp"
