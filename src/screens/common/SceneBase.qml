import QtQuick
import NBack

// The root of every scene layout: the full canvas. Its background colour is drawn by the
// window (Root.qml), under the bars beside the canvas too.
Item {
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

    // Made on the visit that first needs them: the record notice and the fade's curtain.
    Loader {
        z: 90
        active: RecordNoticeModel.told
        sourceComponent: RecordNotice {}
    }
    Loader {
        z: 100
        anchors.fill: parent
        active: Fade.requested
        sourceComponent: FadeOverlay {}
    }
}
