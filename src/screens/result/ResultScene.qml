import QtQuick
import NBack

SceneBase {
    id: root
    objectName: "ResultScene"
    required property ResultScreen screen

    NSound { id: stampSound; objectName: "stampSound"; source: "Stamp" }

    NText {
        x: Theme.margin; y: 70; width: 1080 - 2 * Theme.margin; height: 120
        text: qsTr("Result")
        font.pixelSize: Theme.fontTitle
        font.bold: true
    }
    NText {
        objectName: "settingText"
        x: Theme.margin; y: 190; width: 1080 - 2 * Theme.margin; height: 64
        color: Theme.muted
        font.pixelSize: Theme.fontSmall
        text: root.screen.settingLine
    }

    // The score: time, correct answers out of questions, overall rate.
    Card {
        id: scoreCard
        x: Theme.margin; y: 280; width: 1080 - 2 * Theme.margin; height: 520

        NText {
            x: 0; y: 36; width: parent.width; height: 56
            color: Theme.muted
            font.pixelSize: Theme.fontSmall
            text: qsTr("Play time")
        }
        NText {
            objectName: "playTimeText"
            x: 0; y: 92; width: parent.width; height: 80
            font.pixelSize: Theme.fontHeading
            text: root.screen.playTime
        }
        NText {
            objectName: "correctCountText"
            x: 40; y: 190; width: parent.width - 80; height: 190
            font.pixelSize: Theme.fontHuge
            font.bold: true
            text: root.screen.correctCount
        }
        NText {
            objectName: "correctRateText"
            x: 0; y: 390; width: parent.width; height: 90
            color: Theme.accent
            font.pixelSize: Theme.fontHeading
            font.bold: true
            text: root.screen.correctRateText
        }
    }

    // Rates per kind of judgement, the longest combo and the pass mark.
    Card {
        id: statsCard
        x: Theme.margin; y: 840; width: 1080 - 2 * Theme.margin
        // the rows' column plus the same 30 below it as above: 4 or 3 rows
        height: okLine.visible ? 726 : 554

        Column {
            x: 50; y: 30; width: parent.width - 100
            spacing: 10

            Item {
                width: parent.width; height: 150
                Item {
                    width: 96; height: 96; anchors.verticalCenter: parent.verticalCenter
                    NImage {
                        objectName: "numberRateIcon"
                        image: "LABEL_NUM"; anchors.fill: parent
                        visible: root.screen.numberFormat
                    }
                    NImage {
                        objectName: "soundRateIcon"
                        image: "LABEL_SE"; anchors.fill: parent
                        visible: !root.screen.numberFormat
                    }
                }
                NText {
                    x: 130; width: 400; height: parent.height
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.muted
                    text: root.screen.numberFormat ? qsTr("Number") : qsTr("Sound")
                }
                NText {
                    objectName: "stimulusRateText"
                    x: parent.width - width; width: 320; height: parent.height
                    horizontalAlignment: Text.AlignRight
                    font.pixelSize: Theme.fontHeading
                    text: root.screen.stimulusRateText
                }
            }
            Divider { width: parent.width }
            Item {
                width: parent.width; height: 150
                NImage { image: "LABEL_POSI"; width: 96; height: 96; anchors.verticalCenter: parent.verticalCenter }
                NText {
                    x: 130; width: 400; height: parent.height
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.muted
                    text: qsTr("Position")
                }
                NText {
                    objectName: "positionRateText"
                    x: parent.width - width; width: 320; height: parent.height
                    horizontalAlignment: Text.AlignRight
                    font.pixelSize: Theme.fontHeading
                    text: root.screen.positionRateText
                }
            }
            Divider { width: parent.width }
            Item {
                width: parent.width; height: 150
                // the flame of the ranking's combo face, so a run reads the same on both screens
                NImage { image: "ICON_COMBO"; width: 96; height: 96; anchors.verticalCenter: parent.verticalCenter }
                NText {
                    x: 130; width: 400; height: parent.height
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.muted
                    text: qsTr("Best combo")
                }
                NText {
                    objectName: "bestComboText"
                    x: parent.width - width; width: 320; height: parent.height
                    horizontalAlignment: Text.AlignRight
                    font.pixelSize: Theme.fontHeading
                    color: Theme.warn
                    text: root.screen.bestCombo
                }
            }
            Divider { width: parent.width; visible: okLine.visible }
            Item {
                width: parent.width; height: 150
                NImage {
                    objectName: "okLineIcon"
                    image: "LABEL_OKLINE"; width: 96; height: 96
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.screen.challenge
                }
                NText {
                    x: 130; width: 400; height: parent.height
                    horizontalAlignment: Text.AlignLeft
                    color: Theme.muted
                    visible: okLine.visible
                    text: qsTr("OK line")
                }
                NText {
                    id: okLine
                    objectName: "okLineText"
                    x: parent.width - width; width: 320; height: parent.height
                    horizontalAlignment: Text.AlignRight
                    font.pixelSize: Theme.fontHeading
                    color: Theme.ok
                    visible: root.screen.challenge
                    text: root.screen.okLine
                }
            }
        }
    }

    NImage {
        id: clearStamp
        objectName: "clearStamp"
        image: "STAMP_CLEAR"
        // It zooms in from ten times its size: drawn at no less than its canvas size.
        sourceScale: Math.max(1, CanvasScale.pictureScale)
        // inside the score card's lower corners, clear of the rate between them
        width: 300; height: 150
        x: 90; y: 625
        rotation: -6
        scale: 10
        visible: root.screen.clearStampShown
        z: 10
    }
    // Shown, it shrinks from ten times its size to its own in a second and a half and lands
    // with the stamp's sound.
    SequentialAnimation {
        running: root.screen.clearStampShown
        NumberAnimation { target: clearStamp; property: "scale"; from: 10; to: 1; duration: 1500 }
        ScriptAction { script: stampSound.playClip("Stamp") }
    }
    NImage {
        objectName: "perfectStamp"
        image: "STAMP_PERFECT"
        width: 300; height: 150
        x: 690; y: 625
        rotation: 6
        visible: root.screen.perfectStampShown
        z: 10
    }

    // Shown when the play could not be stored: the figures above are this play's, not a record.
    NText {
        objectName: "notSavedText"
        x: Theme.margin; y: 1572; width: 1080 - 2 * Theme.margin; height: 62
        font.pixelSize: Theme.fontSmall
        font.bold: true
        color: Theme.warn
        visible: root.screen.notSaved
        text: root.screen.notSavedText
    }

    Blink { id: nextBlink }
    NButton {
        id: nextButton
        // The pulse fades the face only down to this: at its faintest it is still plainly a
        // button, and its label, chosen for that faintest face, keeps one colour throughout.
        readonly property real faintest: 0.7
        objectName: "nextButton"
        onPressed: root.screen.next()
        image: "NEXT_BTN"
        tint: Qt.rgba(1, 1, 1, nextButton.faintest + (1 - nextButton.faintest) * nextBlink.alpha)
        textColor: Theme.labelOn(image, Qt.rgba(1, 1, 1, nextButton.faintest))
        width: 640; height: Theme.buttonHeight
        x: (1080 - width) / 2; y: 1640
        z: 60  // above the notices: leaving works while they show
        keyHint: ""
        text: qsTr("Next")
    }
    // A key is ignored while the fade takes every tap, as a tap would be.
    Keys.onReturnPressed: if (!Game.inputBlocked()) root.screen.next()
    Keys.onSpacePressed: if (!Game.inputBlocked()) root.screen.next()

    // The all-levels notice lies under the unlock notice; one tap on either closes both.
    // Both cards end above the next button, which stays on top of them.
    Rectangle {
        id: allClear
        objectName: "allClearPanel"
        property bool modal: true
        onVisibleChanged: KeyFocus.schedule()
        anchors.fill: parent
        color: "transparent"
        visible: root.screen.allClearShown
        z: 50
        RoundedBox {
            x: Theme.margin; y: 700; width: 1080 - 2 * Theme.margin; height: 900
            radius: Theme.radius
            color: Theme.surface
            borderColor: Theme.warn
            borderWidth: 4
            PhraseText {
                objectName: "allClearText"
                x: 50; y: 60; width: parent.width - 100; height: parent.height - 280
                font.pixelSize: Theme.fontBody
                lineHeight: 1.1
                text: root.screen.allClearText
            }
            NButton {
                objectName: "allClearOkButton"
                onPressed: root.screen.closeNotices()
                image: "BTN_PRIMARY"
                width: 560
                x: (parent.width - width) / 2; y: parent.height - height - 50
                text: qsTr("OK")
            }
        }
        MouseArea { anchors.fill: parent; z: -1; onClicked: root.screen.closeNotices() }
        // The dim; it reaches over the bars too.
        Rectangle { anchors.fill: parent; anchors.margins: -4000; z: -2; color: Theme.dim }
    }
    Rectangle {
        objectName: "unlockPanel"
        property bool modal: true
        onVisibleChanged: KeyFocus.schedule()
        anchors.fill: parent
        color: "transparent"
        visible: root.screen.unlockShown
        z: 51
        RoundedBox {
            x: Theme.margin + 60; y: 120; width: 1080 - 2 * Theme.margin - 120; height: 560
            radius: Theme.radius
            color: Theme.surface2
            borderColor: Theme.accent
            borderWidth: 4
            NText {
                objectName: "unlockFormatText"
                x: 40; y: 150; width: parent.width - 80; height: 80
                color: Theme.accent
                font.pixelSize: Theme.fontHeading
                font.bold: true
                text: root.screen.unlockFormat
            }
            NText {
                objectName: "unlockNText"
                x: 40; y: 230; width: parent.width - 80; height: 110
                font.pixelSize: Theme.fontTitle
                font.bold: true
                text: root.screen.unlockN
            }
            NText {
                x: 40; y: 40; width: parent.width - 80; height: 90
                color: Theme.muted
                font.pixelSize: Theme.fontBody
                text: qsTr("Unlocked for training")
            }
            NButton {
                objectName: "unlockOkButton"
                onPressed: root.screen.closeNotices()
                image: "BTN_PRIMARY"
                width: 480
                x: (parent.width - width) / 2; y: parent.height - height - 40
                text: qsTr("OK")
            }
        }
        MouseArea { anchors.fill: parent; z: -1; onClicked: root.screen.closeNotices() }
        Rectangle {
            anchors.fill: parent; anchors.margins: -4000; z: -2
            color: allClear.visible ? "transparent" : Theme.dim
        }
    }
}
