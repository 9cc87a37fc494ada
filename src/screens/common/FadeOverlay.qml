import QtQuick

// The fade layer: on top of everything; while enabled it takes every tap.
Item {
    objectName: "fadeOverlay"
    anchors.fill: parent
    z: 100
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
    }
    Rectangle {
        objectName: "fadeCurtain"
        width: 9999
        height: 9999
        anchors.centerIn: parent
        color: "transparent"
    }
}
