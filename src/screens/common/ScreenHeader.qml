import QtQuick
import NBack

// The top of a menu screen: the round way back at the left and the screen's title in the
// middle. The back button keeps its objectName, so a scene's keyBackControl still finds it.
Item {
    id: header
    property alias title: titleText.text
    signal back()
    width: parent ? parent.width : 1080
    height: 200

    NButton {
        objectName: "backButton"
        onPressed: header.back()
        image: "BTN_BACK"
        x: Theme.margin; y: 70
        width: 130; height: 130
    }
    NText {
        id: titleText
        x: 220; y: 70
        width: header.width - 440; height: 130
        font.pixelSize: Theme.fontTitle
        font.bold: true
    }
}
