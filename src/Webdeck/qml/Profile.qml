import QtQml
import QtWebEngine

// A profile whose downloads go to the runtime, which asks the program where each one goes.
WebEngineProfile {
    required property QtObject runtime

    onDownloadRequested: (download) => runtime.downloadRequested(download)
}
