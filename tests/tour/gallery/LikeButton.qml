import QtQuick
import OrvoOS

GalleryGroup {
    title: "Like button"

    GallerySpecimen {
        title: "Not liked"
        LikeButton {}
    }
    GallerySpecimen {
        title: "Liked"
        LikeButton { liked: true }
    }
    GallerySpecimen {
        title: "Liked, with a count"
        LikeButton { liked: true; count: 128 }
    }
    GallerySpecimen {
        title: "In a glass circle"
        LikeButton { circle: 30 }
    }
    GallerySpecimen {
        title: "Liked, in a glass circle"
        LikeButton { liked: true; circle: 30 }
    }
}
