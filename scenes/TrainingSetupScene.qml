import QtQuick
import NBack

SceneBase {
    id: root
    objectName: "TrainingSetupScene"
    keyStartFocus: ["startButton"]
    keyBackControl: "backButton"

    NButton {
        objectName: "backButton"
        handler: "onBack"
        image: "BTN_BACK"
        x: Theme.margin; y: 70
        width: 130; height: 130
        fillMode: Image.PreserveAspectFit
    }
    NText {
        y: 70; x: 220
        width: parent.width - 440; height: 130
        font.pixelSize: Theme.fontTitle
        font.bold: true
        text: qsTr("Play settings")
    }

    Rectangle {
        id: card
        x: Theme.margin; y: 270
        width: parent.width - 2 * Theme.margin; height: 1010
        radius: Theme.radius
        color: Theme.surface
        border.color: Theme.line; border.width: 3

        // One setting per row: its name at the left, its control on a raised field.
        component Field: Rectangle {
            property alias label: labelText.text
            default property alias control: slot.data
            width: card.width - 100; height: 170
            radius: 24
            color: Theme.surface2
            NText {
                id: labelText
                x: 36; width: 250; height: parent.height
                horizontalAlignment: Text.AlignLeft
                color: Theme.muted
                font.pixelSize: Theme.fontBody
            }
            Row {
                id: slot
                x: 300; spacing: 16
                anchors.verticalCenter: parent.verticalCenter
            }
        }

        Column {
            x: 50; y: 50
            spacing: 40
            Field {
                label: qsTr("Format")
                NDropdown { objectName: "formatList"; width: 540; options: [qsTr("Number"), qsTr("Sound")]; selected: 0 }
            }
            Field {
                label: "N"
                NDropdown { objectName: "nList"; width: 400 }
                NButton {
                    objectName: "nHelpButton"
                    handler: "onNHelp"
                    image: "ICON_Q"
                    width: 124; height: 130
                    fillMode: Image.PreserveAspectFit
                }
            }
            Field {
                label: qsTr("Questions")
                NInput { objectName: "questionCountInput"; width: 540 }
            }
            NText {
                width: card.width - 100; height: 40
                horizontalAlignment: Text.AlignRight
                font.pixelSize: Theme.fontTiny
                color: Theme.muted
                text: qsTr("1 to 300 questions")
            }
            Field {
                label: qsTr("Speed")
                NDropdown { objectName: "speedList"; width: 540; options: [qsTr("High"), qsTr("Normal"), qsTr("Low")]; selected: 1 }
            }
        }
    }

    // The face is set by the director: START_BTN for a play, DISPLAY_BTN for ranking and graph.
    NButton {
        id: startButton
        objectName: "startButton"
        handler: "onStart"
        image: "START_BTN"
        y: 1420
        width: 760; height: 178
        anchors.horizontalCenter: parent.horizontalCenter
        fontSize: Theme.fontHeading
        text: image === "DISPLAY_BTN" ? (qsTr("Show"))
                                      : (qsTr("Start"))
    }

    Panel {
        objectName: "messagePanel"
        cardHeight: 640
        PhraseText { objectName: "messageText"; y: 60; x: 60; width: parent.width - 120; height: 330
                font.pixelSize: Theme.fontNotice; text: "" }
        NButton { objectName: "messageOkButton"; handler: "onCloseMessage"; image: "BTN_PRIMARY"
                  width: 480; y: parent.height - 200; anchors.horizontalCenter: parent.horizontalCenter
                  text: qsTr("OK") }
    }
    Panel {
        objectName: "nHelpPanel"
        cardHeight: 1200
        NText { objectName: "nHelpTitleText"; y: 50; x: 50; width: parent.width - 100; height: 150
                font.pixelSize: Theme.fontHeading; font.bold: true; color: Theme.accent; text: "" }
        PhraseText { objectName: "nHelpText"; y: 230; x: 60; width: parent.width - 120; height: 740
                font.pixelSize: Theme.fontNotice; text: "" }
        NButton { objectName: "nHelpCloseButton"; handler: "onCloseNHelp"; image: "BTN_SECONDARY"
                  width: 560; y: parent.height - 200; anchors.horizontalCenter: parent.horizontalCenter
                  text: qsTr("Close") }
    }
}
