import QtQuick
import NBack

// The fade layer: on top of everything; while it blocks it takes every tap.
Item {
    objectName: "fadeOverlay"
    anchors.fill: parent
    enabled: Fade.blocking
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }
    Rectangle {
        objectName: "fadeCurtain"
        width: 9999
        height: 9999
        anchors.centerIn: parent
        color: Qt.rgba(0, 0, 0, Fade.curtainOpacity)
    }
}
