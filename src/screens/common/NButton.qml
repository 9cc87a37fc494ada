import QtQuick
import NBack

// A button with an image face, an optional label and key hint; a press emits pressed(), which
// the layout connects to its screen's action. With the keyboard focus, Enter or Space presses
// it as a tap would; a key press is ignored while the fade takes every tap.
NImage {
    id: btn
    property alias text: label.text
    property alias label: label
    property string keyHint: ""
    property color textColor: Theme.labelOn(image, tint)
    property color keyColor: Theme.luminance(textColor) < 0.5 ? Qt.rgba(0, 0, 0, 0.7) : Theme.muted
    property int fontSize: Theme.fontBody
    signal pressed()
    readonly property bool pressable: true
    property bool keyFocusable: true
    height: Theme.buttonHeight
    width: 560

    function press(byKey) {
        if (byKey && Game.inputBlocked())
            return;
        btn.pressed();
    }
    Keys.onPressed: (event) => {
        if (!KeyFocus.isPressKey(event))
            return;
        event.accepted = true;
        if (!event.isAutoRepeat && KeyFocus.canPress(btn)) {
            KeyFocus.ringShown = true;
            btn.press(true);
        }
    }
    onVisibleChanged: KeyFocus.controlLost(btn)
    onEnabledChanged: KeyFocus.controlLost(btn)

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
    // Made only for a button with a key hint: an empty text still costs its fitting.
    Loader {
        id: keyHintLoader
        active: btn.keyHint !== ""
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        height: 34
        sourceComponent: keyHintText
    }
    Component {
        id: keyHintText
        NText { font.pixelSize: Theme.fontTiny }
    }
    Binding { target: keyHintLoader.item; property: "text"; value: btn.keyHint; when: keyHintLoader.item !== null }
    Binding { target: keyHintLoader.item; property: "color"; value: btn.keyColor; when: keyHintLoader.item !== null }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: btn.press(false)
    }
    FocusRing { radius: btn.tintRadius }
    transform: Scale {
        origin.x: btn.width / 2
        origin.y: btn.height / 2
        xScale: area.pressed ? 0.96 : 1
        yScale: area.pressed ? 0.96 : 1
    }
}
