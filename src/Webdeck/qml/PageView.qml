import QtQuick
import QtWebEngine

// One page's web view; everything it reports goes to its page object, which decides.
WebEngineView {
    id: view

    required property QtObject page

    // Sized by its page: it keeps its size while it waits hidden elsewhere.

    // Addresses for other programs (mail, telephone, any scheme the engine does not know) never
    // leave the engine: the navigation ends there. The system shows no page icons, so none is
    // fetched. A page's request for full screen is refused, and the page is told so.
    settings.unknownUrlSchemePolicy: WebEngineSettings.DisallowUnknownUrlSchemes
    settings.autoLoadIconsForPage: false
    settings.fullScreenSupportEnabled: false

    onUrlChanged: page.stateChanged()
    onTitleChanged: page.stateChanged()
    onLoadProgressChanged: page.stateChanged()
    onCanGoBackChanged: page.stateChanged()
    onCanGoForwardChanged: page.stateChanged()
    onLoadingChanged: (info) => page.loadingChanged(info.status, info.errorCode, info.errorDomain, info.errorString, info.url)
    onRecentlyAudibleChanged: page.activityChanged()
    onNewWindowRequested: (request) => {
        const target = page.popup(request.userInitiated)
        if (target)
            request.openIn(target)
    }
    onContextMenuRequested: (request) => {
        // The program shows its own menu, or none.
        request.accepted = true
        page.contextMenu(request)
    }
    onFindTextFinished: (result) => page.findFinished(result.numberOfMatches)
    // What a page writes to its console is the page's own business, not the program's log; only
    // the activity script's reports are read.
    onJavaScriptConsoleMessage: (level, message) => {
        if (message.startsWith(page.activityToken))
            page.activityReported(message)
    }
    // The program asks the page's questions in its own dialogs, one at a time, or refuses them.
    onJavaScriptDialogRequested: (request) => {
        request.accepted = true
        page.javaScriptDialog(request)
    }
    onFileDialogRequested: (request) => {
        request.accepted = true
        page.fileDialog(request)
    }
    // What the engine would otherwise ask in dialogs of its own is refused: logins, colours and
    // every feature a page asks to use.
    onAuthenticationDialogRequested: (request) => {
        request.accepted = true
        request.dialogReject()
    }
    onColorDialogRequested: (request) => {
        request.accepted = true
        request.dialogReject()
    }
    onFeaturePermissionRequested: (securityOrigin, feature) => grantFeaturePermission(securityOrigin, feature, false)
    onRenderProcessTerminated: page.rendererEnded()
    onWindowCloseRequested: page.closedByScript()

    function find(text, backwards) {
        findText(text, backwards ? WebEngineView.FindBackward : 0)
    }

    function trigger(action) {
        triggerWebAction(action)
    }

    // A renderer whose script never ends runs no other.
    function askRenderer(serial) {
        runJavaScript("0", function() {
            if (page)
                page.rendererAnswered(serial)
        })
    }

    onLifecycleStateChanged: page.lifecycleChanged(lifecycleState === WebEngineView.LifecycleState.Frozen)

    // Qt freezes only a view it no longer counts as shown, which it learns some time after the
    // view hides (later still on a busy machine): the freeze waits until the engine itself no
    // longer recommends keeping the page active.
    property bool freezing: false
    onRecommendedStateChanged: freezeOnceHidden()

    function freezeOnceHidden() {
        if (freezing && !visible && recommendedState !== WebEngineView.LifecycleState.Active)
            lifecycleState = WebEngineView.LifecycleState.Frozen
    }

    function setFrozen(frozen) {
        freezing = frozen
        if (frozen) {
            visible = false
            freezeOnceHidden()
        } else {
            lifecycleState = WebEngineView.LifecycleState.Active
            visible = true
        }
    }
}
