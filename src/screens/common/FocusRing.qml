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
    sourceComponent: bands
    Component {
        id: bands
        Item {
            id: bandsItem
            property real outerRadius: 0
            property real innerRadius: 0
            property int band: 8
            RoundedBox {
                anchors.fill: parent
                radius: bandsItem.outerRadius
                borderWidth: 2 * bandsItem.band
                borderColor: Theme.bg
            }
            RoundedBox {
                anchors.fill: parent
                anchors.margins: bandsItem.band / 2
                radius: bandsItem.innerRadius
                borderWidth: bandsItem.band
                borderColor: Theme.warn
            }
        }
    }
    Binding { target: ring.item; property: "outerRadius"; value: ring.radius + (ring.inset ? 0 : 2 * ring.band); when: ring.item !== null }
    Binding { target: ring.item; property: "innerRadius"; value: ring.radius + (ring.inset ? 0 : ring.band); when: ring.item !== null }
    Binding { target: ring.item; property: "band"; value: ring.band; when: ring.item !== null }
}
