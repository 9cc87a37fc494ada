import QtQuick
import NBack

SceneBase {
    id: root
    objectName: "ChallengeLevelsScene"
    required property ChallengeLevelsScreen screen
    keyStartFocus: ["startButton"]
    keyBackControl: "backButton"

    ScreenHeader {
        title: qsTr("Levels")
        onBack: root.screen.back()
    }

    Card {
        id: card
        x: 170; y: 300
        width: parent.width - 340; height: 1080

        NText {
            objectName: "levelText"
            y: 60; x: 40
            width: parent.width - 250; height: 170
            font.pixelSize: Theme.fontHuge * 0.8
            font.bold: true
            color: Theme.accent
            text: root.screen.level
        }
        NImage {
            objectName: "clearMark"
            image: "CLEAR_MARK"
            imageEnabled: root.screen.cleared
            width: 150; height: 150
            anchors.right: parent.right; anchors.rightMargin: 40
            y: 70
        }
        Column {
            y: 290; x: 60
            spacing: 26
            component Field: Row {
                property alias label: labelText.text
                property alias valueName: valueText.objectName
                property alias value: valueText.text
                spacing: 20
                NText { id: labelText; width: 330; height: 110; horizontalAlignment: Text.AlignLeft
                        color: Theme.muted; font.pixelSize: Theme.fontBody }
                NText { id: valueText; width: 260; height: 110; horizontalAlignment: Text.AlignLeft
                        font.pixelSize: Theme.fontHeading; font.bold: true }
            }
            Field { label: qsTr("Format"); valueName: "formatText"; value: root.screen.format }
            Field { label: "N"; valueName: "nText"; value: root.screen.n }
            Field { label: qsTr("Questions"); valueName: "questionCountText"; value: root.screen.questionCount }
            Field { label: qsTr("Speed"); valueName: "speedText"; value: root.screen.speed }
        }
        Row {
            y: parent.height - 190
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 20
            NImage { image: "LABEL_OKLINE"; width: 96; height: 96; anchors.verticalCenter: parent.verticalCenter }
            NText {
                objectName: "okLineText"
                width: 560; height: 110
                font.pixelSize: Theme.fontHeading
                color: Theme.ok
                text: root.screen.okLine
            }
        }
    }
    // An arrow that leads only to locked levels looks disabled and carries a lock; a press
    // still says why (the reason under the card).
    component LevelArrow: NButton {
        id: arrow
        property bool locked: false
        y: 300 + 540 - 75
        width: 130; height: 150
        fillMode: Image.PreserveAspectFit
        tint: arrow.locked ? Qt.rgba(1, 1, 1, 0.35) : "white"
        NImage {
            objectName: arrow.objectName + "Lock"
            image: "LOCK_MARK"
            visible: arrow.locked
            width: 72; height: 72
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.bottom; anchors.topMargin: 8
        }
    }
    LevelArrow {
        objectName: "previousLevelButton"; onPressed: root.screen.previousLevel(); image: "ARROW_LEFT"
        x: 20
        locked: root.screen.stepsLocked
    }
    LevelArrow {
        objectName: "nextLevelButton"; onPressed: root.screen.nextLevel(); image: "ARROW_RIGHT"
        x: parent.width - 150
        locked: root.screen.stepsLocked
    }
    NText {
        objectName: "lockedReasonText"
        y: 1390
        width: parent.width - 2 * Theme.margin; height: 100
        anchors.horizontalCenter: parent.horizontalCenter
        font.pixelSize: Theme.fontSmall
        color: Theme.warn
        visible: text !== ""
        text: root.screen.lockedReason
    }

    NButton {
        objectName: "startButton"
        onPressed: root.screen.startLevel()
        image: "START_BTN"
        y: 1500
        width: 760; height: 178
        anchors.horizontalCenter: parent.horizontalCenter
        fontSize: Theme.fontHeading
        text: qsTr("Start")
    }
}
