import QtQuick
import NBack

SceneBase {
    objectName: "RetryMenuScene"

    NText {
        x: Theme.margin; y: 260; width: 1080 - 2 * Theme.margin; height: 130
        text: qsTr("Well done")
        font.pixelSize: Theme.fontTitle
        font.bold: true
    }

    Rectangle {
        x: Theme.margin; y: 480; width: 1080 - 2 * Theme.margin; height: 320
        radius: Theme.radius
        color: Theme.surface
        border.color: Theme.line
        border.width: 3
        NImage {
            image: "ICON_CALENDAR"
            x: 50; width: 120; height: 120
            anchors.verticalCenter: parent.verticalCenter
        }
        NText {
            objectName: "todayPlayTimeText"
            x: 200; width: parent.width - 250; height: parent.height
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontHeading
            wrapMode: Text.NoWrap  // one line; shrinks to fit instead
            text: qsTr("Today Play Time ")
        }
    }

    Column {
        x: (1080 - 640) / 2; y: 980
        spacing: 80
        NButton {
            objectName: "retryButton"
            handler: "onRetry"
            image: "START_BTN"
            width: 640
            text: qsTr("Play again")
        }
        NButton {
            objectName: "changeSettingsButton"
            handler: "onChangeSettings"
            image: "BTN_SECONDARY"
            width: 640
            text: qsTr("Change settings")
        }
        NButton {
            objectName: "titleButton"
            handler: "onBackToTitle"
            image: "BTN_SECONDARY"
            width: 640
            text: qsTr("Title")
        }
    }
    Keys.onReturnPressed: scene.key("onRetry")
    keyBackControl: "titleButton"
}
