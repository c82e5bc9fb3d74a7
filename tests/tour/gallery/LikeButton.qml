import QtQuick
import OrvoOS

GalleryGroup {
    title: "Like button"

    GallerySample {
        title: "Not liked"
        LikeButton {}
    }
    GallerySample {
        title: "Liked"
        LikeButton { liked: true }
    }
    GallerySample {
        title: "Liked, with a count"
        LikeButton { liked: true; count: 128 }
    }
    GallerySample {
        title: "In a glass circle"
        LikeButton { circle: 30 }
    }
    GallerySample {
        title: "Liked, in a glass circle"
        LikeButton { liked: true; circle: 30 }
    }
}
