import QtQuick
import NBack

SceneBase {
    id: root
    objectName: "ChallengeFormatScene"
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
        text: qsTr("Challenge")
    }
    NImage {
        image: "ICON_CHALLENGE"
        width: 240; height: 240
        y: 420
        anchors.horizontalCenter: parent.horizontalCenter
    }
    NText {
        y: 700
        width: parent.width - 2 * Theme.margin; height: 100
        anchors.horizontalCenter: parent.horizontalCenter
        color: Theme.muted
        text: qsTr("Choose a format")
    }

    Column {
        y: 880
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 60
        Repeater {
            model: [
                { button: "numberButton", handler: "onChooseNumber", icon: "LABEL_NUM", label: QT_TR_NOOP("Number") },
                { button: "soundButton", handler: "onChooseSound", icon: "LABEL_SE", label: QT_TR_NOOP("Sound") }
            ]
            NButton {
                objectName: modelData.button
                handler: modelData.handler
                image: "BTN_SECONDARY"
                width: 860; height: 260
                NImage {
                    image: modelData.icon
                    width: 130; height: 130
                    x: 60; anchors.verticalCenter: parent.verticalCenter
                }
                NText {
                    x: 220; width: parent.width - 280; height: parent.height
                    font.pixelSize: Theme.fontHeading
                    font.bold: true
                    text: qsTr(modelData.label)
                }
            }
        }
    }

    Panel {
        objectName: "messagePanel"
        cardHeight: 640
        PhraseText { objectName: "messageText"; y: 60; x: 60; width: parent.width - 120; height: 330
                font.pixelSize: Theme.fontNotice
                text: qsTr("SE/BGM is turned off.\nPlease turn on Settings-> SE/BGM.") }
        NButton { objectName: "messageOkButton"; handler: "onCloseMessage"; image: "BTN_PRIMARY"
                  width: 480; y: parent.height - 200; anchors.horizontalCenter: parent.horizontalCenter
                  text: qsTr("OK") }
    }
}
