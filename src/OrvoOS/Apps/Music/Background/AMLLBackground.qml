import QtQuick
import OrvoOS

// The moving album background of Now Playing: the cover, strongly treated, drawn through drifting
// meshes that cross-fade when the song changes and move with its loudness, then blurred and
// graded for the appearance. Where shaders are not available it shows the cover blurred once.
// The meshes render at most 420 pixels on their long side and are magnified to the view.
Item {
    id: root

    // The song's artwork key: an artwork file path, "album-placeholder" or a bundle image name.
    property string artwork
    property bool playing: false
    property BackgroundMusicSource music: null
    // False while the page cannot be seen; the animation then stops.
    property bool shown: true
    // False while the page slides in. Until then the cover shows still; after, the meshes are
    // made and draw a first frame under it, which then fades out, and only then do they move.
    // Their first frame takes long on a software renderer, and a window asking for frames
    // meanwhile waits for it.
    property bool live: true
    property bool light: !KitAppearance.dark
    property bool reduceMotion: SystemState.preferences.reduceMotion

    readonly property bool shaded: GraphicsInfo.api !== GraphicsInfo.Software
    readonly property size drawableSize: driver.drawableSize

    property renderBudget unlimitedBudget

    // Latched: once live, the background stays live.
    property bool begun: false
    property bool drawn: false
    onLiveChanged: begun = begun || live
    // Live from the start, it has no slide to spare: the meshes show and move at once.
    Component.onCompleted: {
        drawn = live
        begun = live
    }

    // The passes in the order they feed each other. A pass's first draw compiles its shaders, which
    // takes long on a software renderer; behind the still cover the window shows one more of them
    // each frame, so that no single frame compiles them all.
    readonly property list<Item> chain: [meshPass0, compositePass, blurredPass, presentPass]
    property int warmed: 0

    Connections {
        target: root.Window.window
        enabled: root.shaded && root.begun && !root.drawn && driver.meshCount > 0
        function onFrameSwapped() {
            if (root.warmed < root.chain.length - 1)
                ++root.warmed
            else
                root.drawn = true
        }
    }

    // A pass into a texture of the drawable's size; live, and redrawn once per frame of the
    // animation (see QuietPasses). Seen through its readers only.
    component Pass: ShaderEffectSource {
        property size drawable
        width: drawable.width
        height: drawable.height
        visible: false
        hideSource: true
        textureSize: drawable
        smooth: true
    }

    component MeshItem: AMLLMeshItem {
        property size drawable
        width: drawable.width
        height: drawable.height
    }

    AMLLBackgroundDriver {
        id: driver
        objectName: "backgroundDriver"
        artwork: root.artwork
        playing: root.playing
        music: root.music
        paused: !root.shown || (root.shaded && !root.drawn)
        budget: root.WindowEnvironment.renderBudget !== undefined ? root.WindowEnvironment.renderBudget
                                                                   : root.unlimitedBudget
        reduceMotion: root.reduceMotion
        animated: root.shaded && root.begun
        viewSize: Qt.size(root.width, root.height)
    }

    Item {
        id: frame
        objectName: "backgroundMeshes"
        anchors.fill: parent
        visible: root.shaded && root.begun

        // The newest three meshes, oldest first, each rendered with 4× multisampling into a
        // texture of the drawable's size.
        MeshItem { id: meshLayer0; slot: 0; driver: driver; drawable: root.drawableSize }
        MeshItem { id: meshLayer1; slot: 1; driver: driver; drawable: root.drawableSize }
        MeshItem { id: meshLayer2; slot: 2; driver: driver; drawable: root.drawableSize }
        Pass { id: meshPass0; sourceItem: meshLayer0; samples: 4; drawable: root.drawableSize }
        Pass { id: meshPass1; sourceItem: meshLayer1; samples: 4; drawable: root.drawableSize }
        Pass { id: meshPass2; sourceItem: meshLayer2; samples: 4; drawable: root.drawableSize }

        ShaderEffect {
            id: composite
            width: root.drawableSize.width
            height: root.drawableSize.height
            property Item mesh0: meshPass0
            property Item mesh1: meshPass1
            property Item mesh2: meshPass2
            property vector3d fades: Qt.vector3d(0, 0, 0)
            fragmentShader: "qrc:/OrvoOS/Apps/Music/Background/amllcomposite.frag.qsb"

            Connections {
                target: driver
                function onFrameAdvanced() {
                    composite.fades = Qt.vector3d(driver.compositeAlpha(0), driver.compositeAlpha(1),
                                                  driver.compositeAlpha(2))
                }
            }
        }
        Pass { id: compositePass; sourceItem: composite; drawable: root.drawableSize }

        ShaderEffect {
            id: blurred
            width: root.drawableSize.width
            height: root.drawableSize.height
            property Item source: compositePass
            property point delta: Qt.point(1 / Math.max(1, root.drawableSize.width), 0)
            fragmentShader: "qrc:/OrvoOS/Apps/Music/Background/amllblur.frag.qsb"
        }
        Pass { id: blurredPass; sourceItem: blurred; drawable: root.drawableSize }

        ShaderEffect {
            id: present
            width: root.drawableSize.width
            height: root.drawableSize.height
            property Item source: blurredPass
            property point delta: Qt.point(0, 1 / Math.max(1, root.drawableSize.height))
            property real light: root.light ? 1 : 0
            fragmentShader: "qrc:/OrvoOS/Apps/Music/Background/amllpresent.frag.qsb"
        }
        Pass { id: presentPass; sourceItem: present; drawable: root.drawableSize }
        QuietPasses { passes: [meshPass0, meshPass1, meshPass2, compositePass, blurredPass, presentPass] }

        // Every pass runs at the drawable's size; the window only magnifies the finished frame,
        // one texture read a pixel.
        ShaderEffect {
            objectName: "backgroundPresent"
            anchors.fill: parent
            property Item source: root.drawn ? presentPass : root.chain[root.warmed]
        }
    }

    // The still cover, over the meshes until they have drawn. The meshes' last pass is opaque
    // over all of it.
    Item {
        objectName: "backgroundStill"
        anchors.fill: parent
        opacity: root.shaded && root.drawn ? 0 : 1
        visible: opacity > 0

        // Only a cover shown before the meshes fades.
        Behavior on opacity {
            enabled: root.begun
            NumberAnimation { duration: Motion.duration(0.5, 1); easing: Motion.easing(0.5, 1) }
        }

        Rectangle {
            anchors.fill: parent
            color: root.light ? "white" : "black"
        }

        BlurredCoverItem {
            objectName: "backgroundFallback"
            anchors.fill: parent
            driver: driver
        }
    }
}
