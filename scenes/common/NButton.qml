import QtQuick

// A button with an image face, an optional label and key hint; a press calls its handler.
NImage {
    id: btn
    property string handler: ""
    property alias text: label.text
    property alias label: label
    property string keyHint: ""
    property color textColor: Theme.labelOn(image, tint)
    property color keyColor: Theme.luminance(textColor) < 0.5 ? Qt.rgba(0, 0, 0, 0.7) : Theme.muted
    property int fontSize: Theme.fontBody
    signal pressed()
    height: Theme.buttonHeight
    width: 560

    NText {
        id: label
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.bottomMargin: btn.keyHint !== "" ? 30 : 0
        color: btn.textColor
        font.pixelSize: btn.fontSize
        font.bold: true
        visible: text !== ""
    }
    NText {
        visible: btn.keyHint !== ""
        text: btn.keyHint
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        height: 34
        font.pixelSize: Theme.fontTiny
        color: btn.keyColor
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: {
            btn.pressed();
            if (btn.handler !== "")
                scene.call(btn.handler);
        }
    }
    transform: Scale {
        origin.x: btn.width / 2
        origin.y: btn.height / 2
        xScale: area.pressed ? 0.96 : 1
        yScale: area.pressed ? 0.96 : 1
    }
}
