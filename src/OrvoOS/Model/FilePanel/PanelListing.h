#pragma once

#include "Model/FilePanel/FolderPickerRequest.h"
#include "Model/Files/FileItem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

// One listing of the file panel's folder, made off the main thread from what the main thread
// hands it: the texts it needs are looked up before the work starts.
class HostFileSystem;

struct PanelListingInput
{
    // Shared, so a listing outlives the panel that asked for it without waiting for it.
    std::shared_ptr<const HostFileSystem> disk;
    QUrl folder;
    // Listed instead when folder is no folder; empty lists folder whatever it is.
    QUrl fallback;
    FolderPickerMode mode;
    // Names of the private disk's standard folders by path, in the interface language.
    QHash<QString, QString> placeNames;
    // The kind of every folder, and of a file whose name gives no known type.
    QString folderKind;
    QString documentKind;
};

struct PanelListing
{
    // The folder listed: the input's folder, or its fallback.
    QUrl folder;
    // Sorted by name as a file browser shows them; no hidden entries, not the private Trash.
    // Unreadable or missing folders list nothing.
    QList<FileItem> entries;
    // Per entry, whether a click may select it.
    QList<bool> selectable;
};

// Reads the disk; safe on any thread.
PanelListing listPanelFolder(const PanelListingInput &input);
