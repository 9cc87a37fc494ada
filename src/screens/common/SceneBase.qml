import QtQuick
import NBack

// The root of every scene layout: the full canvas. Its background colour is drawn by the
// window (Root.qml), under the bars beside the canvas too.
Item {
    id: scene
    property color color: Theme.bg
    width: 1080
    height: 1920
    focus: true
    // Keyboard: the controls that take the focus at the start (by objectName, the first one
    // shown wins; none named: the first control in reading order but the way back), whether
    // one takes it at all, and the control that Escape presses (the way back).
    property var keyStartFocus: []
    property bool keyFocusAtStart: true
    property string keyBackControl: ""
    Component.onCompleted: KeyFocus.schedule()

    // While the record notice shows, the layout is drawn smaller, whole, in the room above it
    // (top edge kept, centred): the notice then covers nothing of any screen or panel, and a
    // tap on a control reaches the control. The notice and the fade stay at the canvas's size.
    readonly property real noticeRoom: RecordNoticeModel.shown && notice.item ? (notice.item as RecordNotice).room : 0
    readonly property real layoutScale: (height - noticeRoom) / height
    transform: Scale {
        origin.x: scene.width / 2
        xScale: scene.layoutScale
        yScale: scene.layoutScale
    }

    Binding { target: CanvasScale; property: "layoutScale"; value: scene.layoutScale }

    // Made on the visit that first needs them: the record notice and the fade's curtain.
    Item {
        objectName: "noticeLayer"
        width: scene.width
        height: scene.height
        z: 90
        transform: Scale {
            origin.x: scene.width / 2
            xScale: 1 / scene.layoutScale
            yScale: 1 / scene.layoutScale
        }
        Loader {
            id: notice
            active: RecordNoticeModel.told
            sourceComponent: RecordNotice {}
        }
        Loader {
            z: 10
            anchors.fill: parent
            active: Fade.requested
            sourceComponent: FadeOverlay {}
        }
    }
}
