import QtQuick
import OrvoOS

GalleryGroup {
    title: "Banners"

    GallerySample {
        title: "Notification banner"
        variants: ["normal", "hover"]
        BannerView {
            app: "files"
            title: "Download Finished"
            message: "“Quarterly Report.pdf” was saved to Downloads."
        }
    }
    GallerySample {
        title: "Long texts"
        variants: ["normal"]
        BannerView {
            app: "settings"
            title: "A software update is ready to be installed on this computer"
            message: "OrvoOS 27.1 brings new wallpapers, a faster Files window and many small fixes. Restart to finish installing it."
        }
    }
}
