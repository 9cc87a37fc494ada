import QtQuick
import NBack

SceneBase {
    id: root
    objectName: "ChallengeFormatScene"
    required property ChallengeFormatScreen screen
    keyBackControl: "backButton"

    component FormatButton: NButton {
        property alias icon: formatIcon.image
        property alias label: formatLabel.text
        image: "BTN_SECONDARY"
        width: 860; height: 260
        NImage {
            id: formatIcon
            width: 130; height: 130
            x: 60; anchors.verticalCenter: parent.verticalCenter
        }
        NText {
            id: formatLabel
            x: 220; width: parent.width - 280; height: parent.height
            font.pixelSize: Theme.fontHeading
            font.bold: true
        }
    }

    ScreenHeader {
        title: qsTr("Challenge")
        onBack: root.screen.back()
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
        FormatButton {
            objectName: "numberButton"
            onPressed: root.screen.chooseNumber()
            icon: "LABEL_NUM"
            label: qsTr("Number")
        }
        FormatButton {
            objectName: "soundButton"
            onPressed: root.screen.chooseSound()
            icon: "LABEL_SE"
            label: qsTr("Sound")
        }
    }

    Panel {
        objectName: "messagePanel"
        visible: root.screen.messageShown
        cardHeight: 640
        PhraseText { objectName: "messageText"; y: 60; x: 60; width: parent.width - 120; height: 330
                font.pixelSize: Theme.fontNotice
                text: qsTr("SE/BGM is turned off.\nPlease turn on Settings-> SE/BGM.") }
        NButton { objectName: "messageOkButton"; onPressed: root.screen.closeMessage(); image: "BTN_PRIMARY"
                  width: 480; y: parent.height - 200; anchors.horizontalCenter: parent.horizontalCenter
                  text: qsTr("OK") }
    }
}
