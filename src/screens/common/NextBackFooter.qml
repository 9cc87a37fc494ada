import QtQuick
import NBack

// The way out at the foot of a review screen: Next on the way through, Back when the screen
// was opened on its own (one of the two shows). While the way out blinks, the shown one pulses.
Item {
    id: footer
    property bool backShown: false
    property bool blinks: false
    property alias nextText: nextButton.text
    property alias backText: backButton.text
    signal next()
    signal back()
    y: 1700
    width: parent ? parent.width : 1080
    height: 150

    NButton {
        id: nextButton
        objectName: "nextButton"
        onPressed: footer.next()
        image: "NEXT_BTN"
        width: 640; height: 150
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !footer.backShown
        tint: footer.blinks && !footer.backShown ? Qt.rgba(1, 1, 1, blink.alpha) : "white"
    }
    NButton {
        id: backButton
        objectName: "backButton"
        onPressed: footer.back()
        image: "RETURN_BTN"
        width: 640; height: 150
        anchors.horizontalCenter: parent.horizontalCenter
        visible: footer.backShown
        tint: footer.blinks && footer.backShown ? Qt.rgba(1, 1, 1, blink.alpha) : "white"
    }
    Blink {
        id: blink
        running: footer.blinks
    }
}
