import QtQuick

// The keyboard focus ring of its parent control: a bright band between two dark ones, so it
// shows on the dark screens and on white alike. In canvas units, so it scales with the window.
// Made only while it shows: a screen has many controls and one focus.
Loader {
    id: ring
    objectName: "focusRing"
    property bool shown: parent ? parent.activeFocus : false
    property bool inset: false  // inside the control, for controls that touch their neighbours
    property real radius: 16
    readonly property int band: 8
    anchors.fill: parent
    anchors.margins: inset ? 0 : -2 * band
    z: 1000
    active: shown && KeyFocus.ringShown
    sourceComponent: Item {
        Rectangle {
            anchors.fill: parent
            radius: ring.radius + (ring.inset ? 0 : 2 * ring.band)
            color: "transparent"
            border.width: 2 * ring.band
            border.color: Theme.bg
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: ring.band / 2
            radius: ring.radius + (ring.inset ? 0 : ring.band)
            color: "transparent"
            border.width: ring.band
            border.color: Theme.warn
        }
    }
}
