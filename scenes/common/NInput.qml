import QtQuick
import QtQuick.Controls

// A one-line input for whole numbers; the director reads and parses its text.
Item {
    id: root
    property alias text: field.text
    width: 600
    height: 130
    TextField {
        id: field
        anchors.fill: parent
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
        horizontalAlignment: TextInput.AlignHCenter
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        maximumLength: 12
    }
}
