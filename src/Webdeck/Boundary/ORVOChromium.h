#pragma once

// The boundary between the program and its web engine library, libWebdeck.so. The program opens
// the library with dlopen and calls its one export, ORVOCreateChromium; everything after that
// crosses as calls on the abstract classes below, on the main thread only. Both sides are built by
// the same build against the same Qt, so Qt types cross as they are.
//
// Delegates are held weakly: whoever sets one clears it (sets null) before the delegate goes.
// Completions handed to the library run exactly once, on the main thread, except that a snapshot
// or search completion is dropped when its page closes, and a search completion when a newer
// search replaces it.

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QQuickItem;

// The interface version the program accepts ("ABI" in ExplorerRuntime.plist).
inline constexpr int ORVOChromiumABI = 3;

// One entry of a page's context menu. A command carries the engine's command number as its tag;
// a submenu carries its entries.
struct ORVOChromiumMenuItem
{
    enum class Kind { command, separator, submenu };

    Kind kind = Kind::command;
    QString title;
    qint64 tag = -1;
    bool enabled = true;
    bool checked = false;
    QList<ORVOChromiumMenuItem> items;
};

// What a page asks its user with a script, or asks before it is left.
enum class ORVOChromiumDialogKind { alert, confirm, prompt, beforeUnload };

// What a page's file chooser wants: one file, several, a folder, or a place to save one.
enum class ORVOChromiumFileChooserMode { open, openMultiple, folder, save };

class ORVOChromiumPage;

// The program's side of one page: the library reports the page's events here.
class ORVOChromiumPageDelegate
{
public:
    // The address, title, progress, loading state or history flags changed.
    virtual void chromiumPageChanged() = 0;
    // A main-frame navigation began.
    virtual void chromiumNavigationStarted() = 0;
    // The main frame finished loading without a failure.
    virtual void chromiumNavigationFinished() = 0;
    // A main-frame load failed (an aborted navigation is not reported); empty when the page's
    // renderer ended or its view could not be made.
    virtual void chromiumNavigationFailed(const QString &error) = 0;
    // A main-frame load ended with no page of its own and nothing else loading: it was stopped,
    // aborted, turned into a download, or the user chose to stay on a page that asked before it
    // was left.
    virtual void chromiumNavigationStopped() = 0;
    // The page opens a pop-up. The answer is a fresh page of the same session, made by
    // makePageForPrivateSession and never loaded, that will show it; null refuses the pop-up.
    virtual ORVOChromiumPage *chromiumPopupWithUserGesture(bool userGesture) = 0;
    // The page closed itself (a script closed its window).
    virtual void chromiumPageClosed() = 0;
    // Shows the menu at a point of the page view, measured from its top-left corner. The first
    // call of the completion counts: a tag of 0 or more runs that command, a negative one cancels.
    virtual void chromiumMenu(const QList<ORVOChromiumMenuItem> &menu, QPointF position,
                              std::function<void(qint64)> completion) = 0;
    // The page asks the user something and waits for the answer: whether the user agreed (OK,
    // Leave) and a prompt's text. A page asks one question at a time. The first call of the
    // completion counts; a page that closes first has its question refused. From loadURL, goBack,
    // goForward or reload until the new page commits, the page being left asks only whether it
    // may be left: the library refuses anything else it asks, and a page that keeps asking or runs
    // a script that never ends is given up for a new one at the navigation's address, without the
    // history before it, so that the navigation goes on.
    virtual void chromiumDialog(ORVOChromiumDialogKind kind, const QString &message, const QString &defaultText,
                                std::function<void(bool accepted, const QString &text)> completion) = 0;
    // The page's file chooser: the types accepted are MIME names ("image/png"), families
    // ("image/*") or name endings (".pdf"), none for any file. The first call of the completion
    // counts: the chosen local paths, none to cancel.
    virtual void chromiumFileChooser(ORVOChromiumFileChooserMode mode, const QStringList &acceptedTypes,
                                     const QString &suggestedName,
                                     std::function<void(const QStringList &paths)> completion) = 0;

protected:
    ~ORVOChromiumPageDelegate() = default;
};

// How a download stands at a progress report. Interrupted: it stopped for good, failed or
// cancelled; diskFull: it failed because the disk had no room for it.
enum class ORVOChromiumDownloadState { running, complete, interrupted, diskFull };

// The program's side of downloads.
class ORVOChromiumDownloadDelegate
{
public:
    // A download begins, from the page (null when it has none) after the user's input in it or a
    // load the program asked for that has not become a page yet (userGesture), or without either.
    // The answer is the file to write it to, or an empty URL to refuse it. A download without a
    // gesture is held: it writes nothing more until resumeDownload or cancelDownload. Asked once
    // for each download, also when the engine resumes it after its connection failed.
    virtual QUrl chromiumDownload(quint32 id, const QString &suggestedName, ORVOChromiumPage *page,
                                  bool userGesture) = 0;
    // Every progress report, also the last (any state but running).
    // Answering true cancels the download.
    virtual bool chromiumDownloadProgress(quint32 id, qint64 received, qint64 total,
                                          ORVOChromiumDownloadState state) = 0;

protected:
    ~ORVOChromiumDownloadDelegate() = default;
};

// One web page. The program owns it (deleting it closes it); the runtime keeps it weakly.
class ORVOChromiumPage
{
public:
    virtual ~ORVOChromiumPage() = default;

    // Before the page has a view, or while it is closing, the address waits and is loaded once
    // the view exists.
    virtual void loadURL(const QUrl &url) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void reload() = 0;
    // Also drops an address that is still waiting.
    virtual void stopLoading() = 0;
    // Whether the page is the one the user sees; a page that is not, and has no work, is frozen
    // 1.2 s later. A new page is active.
    virtual void setActive(bool active) = 0;
    // Ends the page for good; no chromiumPageClosed follows.
    virtual void close() = 0;
    // A picture of the visible page; a null image when there is no view, the page is closing,
    // its view is in no window or another snapshot is running.
    virtual void snapshot(std::function<void(QImage)> completion) = 0;
    // Whether the text occurs; the same text again moves to the next match.
    virtual void findText(const QString &text, bool backwards, std::function<void(bool)> completion) = 0;

    virtual ORVOChromiumPageDelegate *delegate() const = 0;
    virtual void setDelegate(ORVOChromiumPageDelegate *delegate) = 0;

    // The item to place in the interface; the same for the page's life. Its size is the page's.
    virtual QQuickItem *view() const = 0;
    // The last values the engine reported: at first an empty URL, "", 0, false, false, false.
    virtual QUrl URL() const = 0;
    virtual QString title() const = 0;
    virtual double progress() const = 0;
    virtual bool isLoading() const = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    // 1 = 100 %; the program keeps it within 0.3 to 3.
    virtual double zoom() const = 0;
    virtual void setZoom(double zoom) = 0;
};

// The engine in this process. The program deletes it only once it has shut down (or never
// started) and before the application object goes; the library stays loaded.
class ORVOChromiumRuntime
{
public:
    virtual ~ORVOChromiumRuntime() = default;

    // Starts the engine with its profile folder and the accepted languages ("en-GB,en"; the
    // first is the engine's locale). True at once when it runs already.
    virtual bool startWithProfileRoot(const QString &profileRoot, const QString &languages) = 0;
    // A new page of the normal profile (null session) or of a private session's in-memory
    // profile, which every page of that session shares. Works before the start.
    virtual ORVOChromiumPage *makePageForPrivateSession(const QString &session) = 0;
    // Closes every page of the session and forgets its profile.
    virtual void endPrivateSession(const QString &session) = 0;
    // Moves the normal profile to a fresh one and reopens its pages there; the old profile's data
    // is deleted once its last page has gone. The completion tells whether that data is gone.
    virtual void clearWebsiteData(std::function<void(bool cleared)> completion) = 0;
    // Closes every page and ends the engine; the completion runs once that is done, at once when
    // the engine never started.
    virtual void shutdown(std::function<void()> completion) = 0;

    virtual ORVOChromiumDownloadDelegate *downloadDelegate() const = 0;
    virtual void setDownloadDelegate(ORVOChromiumDownloadDelegate *delegate) = 0;
    // Goes on with a held download.
    virtual void resumeDownload(quint32 id) = 0;
    // Stops a download at once, removing what it wrote; its last progress report follows.
    virtual void cancelDownload(quint32 id) = 0;
};

// The library's only export. frameworksDir is the folder it was loaded from. Answers null until a
// GUI application object exists. The program opens the library only when it first starts the
// engine, long after making that object, and prepares the process for Qt WebEngine: shared GL
// contexts and the OpenGL scene graph before making it, or, when its scene graph is the software
// one, the shared context Qt WebEngine reads before opening the library. Starts nothing.
using ORVOCreateChromiumFunction = ORVOChromiumRuntime *(*)(const char *frameworksDir);
inline constexpr const char *ORVOCreateChromiumSymbol = "ORVOCreateChromium";
