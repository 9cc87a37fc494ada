import QtQuick
import NBack

SceneBase {
    id: root
    objectName: "TitleScene"
    required property TitleScreen screen

    component ModeRow: Row {
        id: modeRow
        property alias buttonName: modeButton.objectName
        property alias helpButtonName: helpButton.objectName
        property alias icon: modeIcon.image
        property alias label: modeLabel.text
        signal chosen()
        signal helpAsked()
        spacing: 24
        NButton {
            id: modeButton
            onPressed: modeRow.chosen()
            image: "BTN_SECONDARY"
            width: 760; height: 190
            NImage {
                id: modeIcon
                width: 120; height: 120
                x: 40; anchors.verticalCenter: parent.verticalCenter
            }
            NText {
                id: modeLabel
                x: 190; width: parent.width - 230; height: parent.height
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Theme.fontHeading
                font.bold: true
            }
        }
        NButton {
            id: helpButton
            onPressed: modeRow.helpAsked()
            image: "ICON_INFO"
            width: 176; height: 190
            fillMode: Image.PreserveAspectFit
        }
    }
    // One row of the play-time card: the label flush right in its column, the time flush right
    // in the next, both at the card's one size. `text` is the whole line as the model gives it.
    component PlayTimeRow: Row {
        id: playTimeRow
        property string text
        property string label
        property alias value: rowValue.text
        property alias font: rowValue.font
        property color color: Theme.muted
        // The card's shared measures.
        property real labelWidth
        property real valueWidth
        property int rowHeight
        property int textSize
        spacing: 36
        Text {
            id: rowLabel
            // A figure not read stays blank, its label too.
            text: rowValue.text === "" ? "" : playTimeRow.label
            width: playTimeRow.labelWidth; height: playTimeRow.rowHeight
            font.family: Theme.fontFamily
            font.pixelSize: playTimeRow.textSize
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            color: playTimeRow.color
        }
        Text {
            id: rowValue
            width: playTimeRow.valueWidth; height: playTimeRow.rowHeight
            font.family: Theme.monoFontFamily
            font.pixelSize: playTimeRow.textSize
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            color: playTimeRow.color
        }
    }
    component MenuButton: NButton {
        property alias icon: menuIcon.image
        property alias label: menuLabel.text
        image: "BTN_SECONDARY"
        width: 464; height: 160
        NImage {
            id: menuIcon
            width: 100; height: 100
            x: 36; anchors.verticalCenter: parent.verticalCenter
        }
        NText {
            id: menuLabel
            x: 150; width: parent.width - 180; height: parent.height
            font.pixelSize: Theme.fontBody
            font.bold: true
        }
    }

    NImage {
        image: "LOGO"
        width: 780; height: 312
        anchors.horizontalCenter: parent.horizontalCenter
        y: 110
    }

    // Play-time card: three rows in one size, the labels ending at one edge and the times at
    // another. The size is the largest at which the longest label and the longest time fit.
    Card {
        id: timeCard
        x: Theme.margin; y: 480
        width: parent.width - 2 * Theme.margin; height: 330
        readonly property int baseSize: Theme.fontSmall + 4
        readonly property int columnGap: 36  // the rows' spacing
        readonly property int rowHeight: 80
        // Each reads its metrics' font first: the measuring calls alone would not be measured
        // again once the font is set.
        readonly property real widestLabel: labelMetrics.font.pixelSize <= 0 ? 0 : Math.max(labelMetrics.advanceWidth(root.screen.playTimeLabels[0] || ""),
                                                     labelMetrics.advanceWidth(root.screen.playTimeLabels[1] || ""),
                                                     labelMetrics.advanceWidth(root.screen.playTimeLabels[2] || ""))
        readonly property real widestValue: valueMetrics.font.pixelSize <= 0 ? 0 : Math.max(valueMetrics.advanceWidth(root.screen.playTimeValues[0] || ""),
                                                     valueMetrics.advanceWidth(root.screen.playTimeValues[1] || ""),
                                                     valueMetrics.advanceWidth(root.screen.playTimeValues[2] || ""),
                                                     valueMetrics.advanceWidth("00:00:00"))
        readonly property real fit: Math.min(1, (width - 120 - columnGap) / Math.max(1, widestLabel + widestValue))
        readonly property int textSize: Math.floor(baseSize * fit)
        readonly property real labelWidth: Math.ceil(widestLabel * fit) + 2
        readonly property real valueWidth: Math.ceil(widestValue * fit) + 2
        FontMetrics { id: labelMetrics; font: Qt.font({ family: Theme.fontFamily, pixelSize: timeCard.baseSize }) }
        FontMetrics { id: valueMetrics; font: Qt.font({ family: Theme.monoFontFamily, pixelSize: timeCard.baseSize }) }
        Column {
            anchors.centerIn: parent
            spacing: 14
            PlayTimeRow {
                objectName: "todayPlayTimeText"
                labelWidth: timeCard.labelWidth; valueWidth: timeCard.valueWidth
                rowHeight: timeCard.rowHeight; textSize: timeCard.textSize
                color: Theme.text
                text: root.screen.todayPlayTime
                label: root.screen.playTimeLabels[0]
                value: root.screen.playTimeValues[0]
            }
            PlayTimeRow {
                objectName: "totalPlayTimeText"
                labelWidth: timeCard.labelWidth; valueWidth: timeCard.valueWidth
                rowHeight: timeCard.rowHeight; textSize: timeCard.textSize
                text: root.screen.totalPlayTime
                label: root.screen.playTimeLabels[1]
                value: root.screen.playTimeValues[1]
            }
            PlayTimeRow {
                objectName: "averagePlayTimeText"
                labelWidth: timeCard.labelWidth; valueWidth: timeCard.valueWidth
                rowHeight: timeCard.rowHeight; textSize: timeCard.textSize
                text: root.screen.averagePlayTime
                label: root.screen.playTimeLabels[2]
                value: root.screen.playTimeValues[2]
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
        color: Qt.rgba(Theme.warn.r, Theme.warn.g, Theme.warn.b, streakBlink.alpha)
        text: root.screen.streak
    }
    // Only while there is a streak to show: the colour of an empty line changes no pixel, yet
    // each change would have the window draw and hand the compositor a new frame.
    Blink {
        id: streakBlink
        running: root.screen.streak !== ""
    }

    // The two modes, each with its explanation button beside it.
    Column {
        y: 960
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Theme.spacing
        ModeRow {
            buttonName: "trainingButton"
            helpButtonName: "trainingHelpButton"
            icon: "ICON_TRAINING"
            label: qsTr("Training")
            onChosen: root.screen.openTraining()
            onHelpAsked: root.screen.showTrainingHelp()
        }
        ModeRow {
            buttonName: "challengeButton"
            helpButtonName: "challengeHelpButton"
            icon: "ICON_CHALLENGE"
            label: qsTr("Challenge")
            onChosen: root.screen.openChallenge()
            onHelpAsked: root.screen.showChallengeHelp()
        }
    }

    Row {
        y: 1460
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: Theme.spacing
        MenuButton {
            objectName: "totalsButton"
            onPressed: root.screen.openTotals()
            icon: "ICON_TOTALS"
            label: qsTr("Totals")
        }
        MenuButton {
            objectName: "settingsButton"
            onPressed: root.screen.openSettings()
            icon: "ICON_SETTINGS"
            label: qsTr("Settings")
        }
    }

    NText {
        objectName: "freeChallengeText"
        y: 1700
        width: parent.width - 2 * Theme.margin; height: 120
        anchors.horizontalCenter: parent.horizontalCenter
        font.pixelSize: Theme.fontSmall
        color: Theme.muted
        // Its Japanese speaks of advertisements; without them every challenge is free.
        visible: root.screen.adNetwork
        text: qsTr("One challenge a day is free")
    }

    // Explanation panels: their texts are set when they first open.
    Panel {
        objectName: "trainingHelpPanel"
        visible: root.screen.trainingHelpShown
        cardHeight: 1160
        NText { objectName: "trainingHelpTitleText"; y: 50; x: 50; width: parent.width - 100; height: 200
                font.pixelSize: Theme.fontHeading; font.bold: true; color: Theme.accent; text: root.screen.trainingHelpTitle }
        PhraseText { objectName: "trainingHelpText"; y: 280; x: 60; width: parent.width - 120; height: 640
                font.pixelSize: Theme.fontBody; text: root.screen.trainingHelpText }
        NButton { objectName: "trainingHelpCloseButton"; onPressed: root.screen.closeTrainingHelp(); image: "BTN_SECONDARY"
                  width: 560; y: parent.height - 200; anchors.horizontalCenter: parent.horizontalCenter
                  text: qsTr("Close") }
    }
    Panel {
        objectName: "challengeHelpPanel"
        visible: root.screen.challengeHelpShown
        cardHeight: 1160
        NText { objectName: "challengeHelpTitleText"; y: 50; x: 50; width: parent.width - 100; height: 200
                font.pixelSize: Theme.fontHeading; font.bold: true; color: Theme.accent2; text: root.screen.challengeHelpTitle }
        PhraseText { objectName: "challengeHelpText"; y: 280; x: 60; width: parent.width - 120; height: 640
                font.pixelSize: Theme.fontBody; text: root.screen.challengeHelpText }
        NButton { objectName: "challengeHelpCloseButton"; onPressed: root.screen.closeChallengeHelp(); image: "BTN_SECONDARY"
                  width: 560; y: parent.height - 200; anchors.horizontalCenter: parent.horizontalCenter
                  text: qsTr("Close") }
    }

    // The daily gate's confirmation.
    Panel {
        objectName: "challengeGatePanel"
        visible: root.screen.gateShown
        escapeControl: "cancelButton"
        cardHeight: 1000
        NImage { image: "ICON_CHALLENGE"; width: 120; height: 120; y: 50
                 anchors.horizontalCenter: parent.horizontalCenter }
        PhraseText { objectName: "gateMessageText"; y: 200; x: 40; width: parent.width - 80; height: 520
                font.pixelSize: Theme.fontGate; text: root.screen.gateMessage }
        Row {
            y: parent.height - 220
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacing
            NButton { objectName: "cancelButton"; onPressed: root.screen.cancelGate(); image: "BTN_SECONDARY"
                      width: 380; text: qsTr("Cancel") }
            NButton { objectName: "watchAdButton"; onPressed: root.screen.watchAd(); image: "BTN_PRIMARY"
                      width: 380; text: qsTr("Watch") }
        }
    }
}
