import QtQuick

Rectangle {
    color: "black"
    Text {
        anchors.centerIn: parent
        color: "white"
        font.pixelSize: 48
        text: "Blink"
        SequentialAnimation on opacity {
            loops: Animation.Infinite
            NumberAnimation { from: 1; to: 0; duration: 630; easing.type: Easing.InOutSine }
            NumberAnimation { from: 0; to: 1; duration: 630; easing.type: Easing.InOutSine }
        }
    }
}
