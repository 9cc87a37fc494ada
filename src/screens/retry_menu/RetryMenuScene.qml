import QtQuick
import NBack

SceneBase {
    id: root
    objectName: "RetryMenuScene"
    required property RetryMenuScreen screen

    NText {
        x: Theme.margin; y: 260; width: 1080 - 2 * Theme.margin; height: 130
        text: qsTr("Well done")
        font.pixelSize: Theme.fontTitle
        font.bold: true
    }

    Card {
        x: Theme.margin; y: 480; width: 1080 - 2 * Theme.margin; height: 320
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
            text: root.screen.todayPlayTime
        }
    }

    Column {
        x: (1080 - 640) / 2; y: 980
        spacing: 80
        NButton {
            objectName: "retryButton"
            onPressed: root.screen.retry()
            image: "START_BTN"
            width: 640
            text: qsTr("Play again")
        }
        NButton {
            objectName: "changeSettingsButton"
            onPressed: root.screen.changeSettings()
            image: "BTN_SECONDARY"
            width: 640
            text: qsTr("Change settings")
        }
        NButton {
            objectName: "titleButton"
            onPressed: root.screen.backToTitle()
            image: "BTN_SECONDARY"
            width: 640
            text: qsTr("Title")
        }
    }
    // Enter plays again, as the first button does; not while the fade takes every tap.
    Keys.onReturnPressed: if (!Game.inputBlocked()) root.screen.retry()
    keyBackControl: "titleButton"
}
