import QtQuick
import NBack

SceneBase {
    id: root
    objectName: "TrainingSetupScene"
    required property TrainingSetupScreen screen
    keyStartFocus: ["startButton"]
    keyBackControl: "backButton"

    ScreenHeader {
        title: qsTr("Play settings")
        onBack: root.screen.back()
    }

    Card {
        id: card
        x: Theme.margin; y: 270
        width: parent.width - 2 * Theme.margin; height: 1010

        // One setting per row: its name at the left, its control on a raised field.
        component Field: RoundedBox {
            property alias label: labelText.text
            default property alias control: slot.data
            width: 1080 - 2 * Theme.margin - 100; height: 170  // the card's width less its padding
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
                NDropdown {
                    objectName: "formatList"; width: 540
                    options: [qsTr("Number"), qsTr("Sound")]
                    selected: root.screen.formatIndex
                    onUserSelected: (index) => root.screen.chooseFormat(index)
                }
            }
            Field {
                label: "N"
                NDropdown {
                    objectName: "nList"; width: 400
                    options: root.screen.nOptions
                    selected: root.screen.nIndex
                    onUserSelected: (index) => root.screen.chooseN(index)
                }
                NButton {
                    objectName: "nHelpButton"
                    onPressed: root.screen.showNHelp()
                    image: "ICON_Q"
                    width: 124; height: 130
                    fillMode: Image.PreserveAspectFit
                }
            }
            Field {
                label: qsTr("Questions")
                NInput {
                    id: questionCountInput
                    objectName: "questionCountInput"; width: 540
                    text: root.screen.questionCountText
                }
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
                NDropdown {
                    objectName: "speedList"; width: 540
                    options: [qsTr("High"), qsTr("Normal"), qsTr("Low")]
                    selected: root.screen.speedIndex
                    onUserSelected: (index) => root.screen.chooseSpeed(index)
                }
            }
        }
    }

    // START_BTN for a play, DISPLAY_BTN for ranking and graph.
    NButton {
        id: startButton
        objectName: "startButton"
        onPressed: root.screen.startWithSettings(questionCountInput.text)
        image: root.screen.showsStatistics ? "DISPLAY_BTN" : "START_BTN"
        y: 1420
        width: 760; height: 178
        anchors.horizontalCenter: parent.horizontalCenter
        fontSize: Theme.fontHeading
        text: root.screen.showsStatistics ? qsTr("Show") : qsTr("Start")
    }

    Panel {
        objectName: "messagePanel"
        visible: root.screen.messageShown
        cardHeight: 640
        PhraseText { objectName: "messageText"; y: 60; x: 60; width: parent.width - 120; height: 330
                font.pixelSize: Theme.fontNotice; text: root.screen.message }
        NButton { objectName: "messageOkButton"; onPressed: root.screen.closeMessage(); image: "BTN_PRIMARY"
                  width: 480; y: parent.height - 200; anchors.horizontalCenter: parent.horizontalCenter
                  text: qsTr("OK") }
    }
    Panel {
        objectName: "nHelpPanel"
        visible: root.screen.nHelpShown
        cardHeight: 1200
        NText { objectName: "nHelpTitleText"; y: 50; x: 50; width: parent.width - 100; height: 150
                font.pixelSize: Theme.fontHeading; font.bold: true; color: Theme.accent; text: root.screen.nHelpTitle }
        PhraseText { objectName: "nHelpText"; y: 230; x: 60; width: parent.width - 120; height: 740
                font.pixelSize: Theme.fontNotice; text: root.screen.nHelpText }
        NButton { objectName: "nHelpCloseButton"; onPressed: root.screen.closeNHelp(); image: "BTN_SECONDARY"
                  width: 560; y: parent.height - 200; anchors.horizontalCenter: parent.horizontalCenter
                  text: qsTr("Close") }
    }
}
