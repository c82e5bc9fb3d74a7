#pragma once

#include "Model/FilePanel/FilePanelRules.h"
#include "Model/FilePanel/FolderPickerRequest.h"
#include "Model/FilePanel/PanelMarquee.h"
#include "Model/FilePanel/PanelListing.h"
#include "Model/FilePanel/PickerEntryList.h"
#include "Model/Menus/MenuItem.h"
#include "Core/Regional/RegionalSettings.h"

#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

// The state of one file panel, for the one request it shows: the folder and its listing, history,
// the search filter, the selection (with Ctrl, Shift and the marquee in mode files), renaming in
// place, new folders, and what finishing delivers. The centre makes one per request, so every
// request starts afresh.
//
// Listing, renaming and making folders run on the thread pool. A listing applies only while it is
// the latest one started; the selection and the rename field that a change asks for apply when the
// listing that follows the change lands. The panel never waits for that work as it goes, however
// long a disk hangs: the work shares the disk with it and reads nothing of the panel. The panel
// never finishes the request itself: it asks its centre with finishRequested, and with
// targetTaken when a save would meet an existing item.
class FolderPickerPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The folder picker centre makes one panel per request")

    Q_PROPERTY(QString mode READ modeRaw CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString prompt READ prompt CONSTANT)
    Q_PROPERTY(bool includeMac READ includeMac CONSTANT)
    Q_PROPERTY(QUrl current READ current NOTIFY currentChanged)
    // The folder pop-up's label: a name, never translated as a text of the interface.
    Q_PROPERTY(QString currentName READ currentName NOTIFY currentChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY historyChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY historyChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(QString saveName READ saveName WRITE setSaveName NOTIFY saveNameChanged)
    Q_PROPERTY(bool saveNameFocused READ saveNameFocused WRITE setSaveNameFocused NOTIFY saveNameFocusedChanged)
    Q_PROPERTY(QUrl renaming READ renaming NOTIFY renamingChanged)
    Q_PROPERTY(QUrl selected READ selected NOTIFY selectionChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // Whether the default button can deliver anything now.
    Q_PROPERTY(bool canFinish READ canFinish NOTIFY canFinishChanged)
    Q_PROPERTY(PanelMarquee *marquee READ marquee CONSTANT)
    Q_PROPERTY(PickerEntryList *rows READ rows CONSTANT)
    // The sidebar's rows, each {title, symbol, url}: the standard folders, and the disks.
    Q_PROPERTY(QVariantList places READ places CONSTANT)
    Q_PROPERTY(QVariantList locations READ locations CONSTANT)

public:
    // The format choices in force when a date is written.
    using Formats = std::function<RegionalSettings()>;

    // Reads and changes folders on the disk, which its workers hold on to until they end.
    FolderPickerPanel(const FolderPickerRequest &request, std::shared_ptr<HostFileSystem> disk, Formats formats,
        QObject *parent = nullptr);

    QString modeRaw() const { return m_mode.rawValue(); }
    QUrl current() const { return m_current; }
    QString currentName() const;
    const QList<QUrl> &back() const { return m_back; }
    const QList<QUrl> &forward() const { return m_forward; }
    bool canGoBack() const { return !m_back.isEmpty(); }
    bool canGoForward() const { return !m_forward.isEmpty(); }
    const QList<FileItem> &entries() const { return m_entries; }
    const QList<FileItem> &shown() const { return m_rows->entries(); }
    QString search() const { return m_search; }
    void setSearch(const QString &search);
    QString saveName() const { return m_saveName; }
    void setSaveName(const QString &name);
    bool saveNameFocused() const { return m_saveNameFocused; }
    void setSaveNameFocused(bool focused);
    QUrl renaming() const { return m_renaming; }
    QUrl selected() const { return m_selection.selected; }
    const FilePanelRules::Selection &selection() const { return m_selection; }
    bool loading() const { return m_loading; }
    std::optional<QList<QUrl>> choices() const;
    bool canFinish() const { return m_canFinish; }
    PanelMarquee *marquee() const { return m_marquee; }
    PickerEntryList *rows() const { return m_rows; }
    QVariantList places() const;
    QVariantList locations() const;

    // The panel is on screen: lists its folder, publishes it, and in mode save focuses the name.
    // Only the first call does anything.
    Q_INVOKABLE void show();
    // Opens a folder under a permitted root, recording history; the shown folder and anything
    // outside the roots are ignored.
    Q_INVOKABLE void go(const QUrl &url);
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goForward();
    // The folder pop-up's menu, made when it opens: the root first, the shown folder last. Each
    // item opens its folder and shows the folder's name as it is.
    Q_INVOKABLE MenuItems ancestorMenu();

    // A single click and a double click on a row of `rows`, with the keys held (Qt modifiers).
    Q_INVOKABLE void click(int row, int modifiers = 0);
    Q_INVOKABLE void doubleClick(int row);
    // A click on the list where no row is.
    Q_INVOKABLE void clearSelection();

    // The in-place edit of the renaming entry's name ended with this text, or was cancelled.
    Q_INVOKABLE void rename(const QUrl &url, const QString &name);
    Q_INVOKABLE void cancelRename();
    // Makes "untitled folder" (or the first free numbered name) in the shown folder, then selects
    // it and starts renaming it.
    Q_INVOKABLE void createFolder();

    // The default button and Return: delivers the choices when there are any. A save to a name
    // that is taken asks first, through the centre.
    Q_INVOKABLE void accept();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void currentChanged();
    void historyChanged();
    void searchChanged();
    void saveNameChanged();
    void saveNameFocusedChanged();
    void renamingChanged();
    void selectionChanged();
    void loadingChanged();
    void canFinishChanged();

    // The shown folder, when the panel is first shown and on every change.
    void shownFolderChanged(const QUrl &folder);
    // Asks the centre to end the request: with the chosen locations, or with none to cancel.
    void finishRequested(const QList<QUrl> &urls);
    // A save would write where something already is; the centre asks before it delivers.
    void targetTaken(const QUrl &target, bool isFolder);

private:
    friend class PanelMarquee;

    // The request's texts and choices, for QML.
    QString title() const { return m_title; }
    QString prompt() const { return m_prompt; }
    bool includeMac() const { return m_includeMac; }

    // What a change of the shown folder did on the worker: the item it made, none when it failed;
    // or, making a folder, that every name of its batch was taken.
    struct Changed
    {
        std::optional<QUrl> made;
        bool namesUsedUp = false;
    };
    using Change = std::function<Changed()>;

    QList<QUrl> ancestors() const { return FilePanelRules::ancestors(m_current, m_includeMac); }
    void setCurrent(const QUrl &folder);
    // Lists the shown folder after clearing the selection; the first listing may fall back from
    // a start that is no folder.
    void load();
    // Runs a change of the shown folder on the thread pool, then lists the folder; when that
    // listing lands, the item made is selected (and, when asked, renamed in place).
    void changeThenList(Change change, std::function<void(const Changed &)> landed);
    PanelListingInput listingInput() const;
    void applyListing(const PanelListing &listing);
    void setEntries(const QList<FileItem> &entries, const QList<bool> &selectable);
    void refreshShown();
    void setSelection(const FilePanelRules::Selection &selection);
    void setRenaming(const QUrl &url);
    void setLoading(bool loading);
    void updateOn();
    void updateCanFinish();
    void makeFolder(qint64 from);

    FolderPickerMode m_mode;
    QString m_title;
    QString m_prompt;
    QUrl m_fallback;
    bool m_includeMac = false;
    bool m_foldersToo = false;
    std::shared_ptr<HostFileSystem> m_disk;
    Formats m_formats;

    QUrl m_current;
    QList<QUrl> m_back;
    QList<QUrl> m_forward;
    QList<FileItem> m_entries;
    QList<bool> m_selectable;
    FilePanelRules::Selection m_selection;
    QString m_search;
    QUrl m_renaming;
    QString m_saveName;
    bool m_saveNameFocused = false;
    bool m_loading = false;
    bool m_canFinish = false;
    bool m_shown = false;
    // A save's check for an existing item is on its way; further presses wait for it.
    bool m_checkingTarget = false;
    // Bumped by every listing started for navigation and by every change listing applied; a
    // result applies only while it matches.
    quint64 m_generation = 0;

    PickerEntryList *m_rows = nullptr;
    PanelMarquee *m_marquee;
};
