import QtQuick
import NBack

SceneBase {
    id: root
    objectName: "TitleScene"

    NImage {
        image: "LOGO"
        width: 780; height: 312
        anchors.horizontalCenter: parent.horizontalCenter
        y: 110
    }

    // Play-time card: the labels differ in length, so a fixed-width face set flush right keeps
    // the three times in one column.
    Rectangle {
        id: timeCard
        x: Theme.margin; y: 480
        width: parent.width - 2 * Theme.margin; height: 330
        radius: Theme.radius
        color: Theme.surface
        border.color: Theme.line; border.width: 3
        Column {
            anchors.centerIn: parent
            spacing: 14
            Repeater {
                model: ["todayPlayTimeText", "totalPlayTimeText", "averagePlayTimeText"]
                NText {
                    objectName: modelData
                    width: 620; height: 80
                    font.family: Theme.monoFontFamily
                    font.pixelSize: Theme.fontSmall + 4
                    horizontalAlignment: Text.AlignRight
                    wrapMode: Text.NoWrap
                    color: index === 0 ? Theme.text : Theme.muted
                    text: ""
                }
            }
        }
    }
    NText {
        objectName: "streakText"
        y: 830
        width: parent.width - 2 * Theme.margin; height: 90
        anchors.horizontalCenter: parent.horizontalCenter
        // The size a heading's line is shrunk to in this box: set at once, the line is laid
        // out once instead of at each size the fitting tries.
        font.pixelSize: Theme.fontHeading - 2
        font.bold: true
        color: Theme.warn
        text: ""
    }

    // The two modes, each with its explanation button beside it.
    Column {
        y: 960
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Theme.spacing
        Repeater {
            model: [
                { button: "trainingButton", handler: "onTraining", icon: "ICON_TRAINING",
                  label: QT_TR_NOOP("Training"), helpButton: "trainingHelpButton", helpHandler: "onTrainingHelp" },
                { button: "challengeButton", handler: "onChallenge", icon: "ICON_CHALLENGE",
                  label: QT_TR_NOOP("Challenge"), helpButton: "challengeHelpButton", helpHandler: "onChallengeHelp" }
            ]
            Row {
                spacing: 24
                NButton {
                    objectName: modelData.button
                    handler: modelData.handler
                    image: "BTN_SECONDARY"
                    width: 760; height: 190
                    NImage {
                        image: modelData.icon
                        width: 120; height: 120
                        x: 40; anchors.verticalCenter: parent.verticalCenter
                    }
                    NText {
                        x: 190; width: parent.width - 230; height: parent.height
                        horizontalAlignment: Text.AlignLeft
                        font.pixelSize: Theme.fontHeading
                        font.bold: true
                        text: qsTr(modelData.label)
                    }
                }
                NButton {
                    objectName: modelData.helpButton
                    handler: modelData.helpHandler
                    image: "ICON_INFO"
                    width: 176; height: 190
                    fillMode: Image.PreserveAspectFit
                }
            }
        }
    }

    Row {
        y: 1460
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Theme.spacing
        Repeater {
            model: [
                { button: "totalsButton", handler: "onTotals", icon: "ICON_TOTALS", label: QT_TR_NOOP("Totals") },
                { button: "settingsButton", handler: "onSettings", icon: "ICON_SETTINGS", label: QT_TR_NOOP("Settings") }
            ]
            NButton {
                objectName: modelData.button
                handler: modelData.handler
                image: "BTN_SECONDARY"
                width: 464; height: 160
                NImage {
                    image: modelData.icon
                    width: 100; height: 100
                    x: 36; anchors.verticalCenter: parent.verticalCenter
                }
                NText {
                    x: 150; width: parent.width - 180; height: parent.height
                    font.pixelSize: Theme.fontBody
                    font.bold: true
                    text: qsTr(modelData.label)
                }
            }
        }
    }

    NText {
        y: 1700
        width: parent.width - 2 * Theme.margin; height: 120
        anchors.horizontalCenter: parent.horizontalCenter
        font.pixelSize: Theme.fontSmall
        color: Theme.muted
        text: qsTr("One challenge a day is free")
    }

    // Explanation panels: the director fills their texts.
    Panel {
        objectName: "trainingHelpPanel"
        cardHeight: 1160
        NText { objectName: "trainingHelpTitleText"; y: 50; x: 50; width: parent.width - 100; height: 200
                font.pixelSize: Theme.fontHeading; font.bold: true; color: Theme.accent; text: "" }
        PhraseText { objectName: "trainingHelpText"; y: 280; x: 60; width: parent.width - 120; height: 640
                font.pixelSize: Theme.fontBody; text: "" }
        NButton { objectName: "trainingHelpCloseButton"; handler: "onCloseTrainingHelp"; image: "BTN_SECONDARY"
                  width: 560; y: parent.height - 200; anchors.horizontalCenter: parent.horizontalCenter
                  text: qsTr("Close") }
    }
    Panel {
        objectName: "challengeHelpPanel"
        cardHeight: 1160
        NText { objectName: "challengeHelpTitleText"; y: 50; x: 50; width: parent.width - 100; height: 200
                font.pixelSize: Theme.fontHeading; font.bold: true; color: Theme.accent2; text: "" }
        PhraseText { objectName: "challengeHelpText"; y: 280; x: 60; width: parent.width - 120; height: 640
                font.pixelSize: Theme.fontBody; text: "" }
        NButton { objectName: "challengeHelpCloseButton"; handler: "onCloseChallengeHelp"; image: "BTN_SECONDARY"
                  width: 560; y: parent.height - 200; anchors.horizontalCenter: parent.horizontalCenter
                  text: qsTr("Close") }
    }

    // The daily gate's confirmation.
    Panel {
        objectName: "challengeGatePanel"
        escapeControl: "cancelButton"
        cardHeight: 1000
        NImage { image: "ICON_CHALLENGE"; width: 120; height: 120; y: 50
                 anchors.horizontalCenter: parent.horizontalCenter }
        PhraseText { objectName: "gateMessageText"; y: 200; x: 40; width: parent.width - 80; height: 520
                font.pixelSize: Theme.fontGate; text: "" }
        Row {
            y: parent.height - 220
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacing
            NButton { objectName: "cancelButton"; handler: "onCancel"; image: "BTN_SECONDARY"
                      width: 380; text: qsTr("Cancel") }
            NButton { objectName: "watchAdButton"; handler: "onWatchAd"; image: "BTN_PRIMARY"
                      width: 380; text: qsTr("Watch") }
        }
    }
}
