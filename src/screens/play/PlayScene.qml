import QtQuick
import NBack

SceneBase {
    id: root
    objectName: "PlayScene"
    required property PlayScreen screen
    keyFocusAtStart: false  // the play's own keys; Tab reaches the buttons

    // An answer button: 236 x 236 face, icon in the upper 60 %, label and key letter below.
    component AnswerButton: NButton {
        id: answer
        required property PlayScreen screen
        required property int slot
        // Pressed, and the judge showed another button as the answer: this press was wrong.
        readonly property bool pressedWrongly: answer.screen.wrongButton === answer.slot
        width: 236
        height: 236
        fontSize: Theme.fontSmall
        label.anchors.topMargin: 134
        label.anchors.bottomMargin: 44
        image: answer.screen.buttonFaces[answer.slot]
        tint: answer.screen.buttonsLive ? "white" : Qt.rgba(0.5, 0.5, 0.5, 1)

        RoundedBox {
            anchors.fill: parent
            visible: answer.pressedWrongly
            radius: 40
            borderColor: Theme.ng
            borderWidth: 8
            Rectangle {
                x: parent.width - 62; y: 12
                width: 50; height: 50; radius: 25
                color: Theme.ng
                Text {
                    anchors.centerIn: parent
                    text: "\u2715"
                    color: Theme.bg
                    font.pixelSize: 32
                    font.bold: true
                }
            }
        }
    }

    NSound { id: stimulus1; objectName: "stimulusSound1"; source: "SE1" }
    NSound { id: stimulus2; objectName: "stimulusSound2"; source: "SE2" }
    NSound { id: stimulus3; objectName: "stimulusSound3"; source: "SE3" }
    NSound { id: stimulus4; objectName: "stimulusSound4"; source: "SE4" }
    NSound { id: stimulus5; objectName: "stimulusSound5"; source: "SE5" }
    NSound { id: stimulus6; objectName: "stimulusSound6"; source: "SE6" }
    NSound { id: stimulus7; objectName: "stimulusSound7"; source: "SE7" }
    NSound { id: stimulus8; objectName: "stimulusSound8"; source: "SE8" }
    NSound { id: stimulus9; objectName: "stimulusSound9"; source: "SE9" }
    NSound { id: okSound; objectName: "okSound"; source: "SE_OK" }
    NSound { id: ngSound; objectName: "ngSound"; source: "SE_NG" }
    NSound { id: countdownSound; objectName: "countdownSound"; source: "CountDown" }
    Connections {
        target: root.screen
        function onStimulusAsked(index: int) {
            [stimulus1, stimulus2, stimulus3, stimulus4, stimulus5, stimulus6, stimulus7,
             stimulus8, stimulus9][index].play();
        }
        function onJudgeSoundAsked(ok: bool) { (ok ? okSound : ngSound).play(); }
        function onCountdownAsked() { countdownSound.play(); }
    }

    // Top bar: stop button, what is played, the two counters.
    NButton {
        objectName: "stopButton"
        onPressed: root.screen.pause()
        image: "BTN_STOP"
        x: 40
        y: 50
        width: 130
        height: 130
        tintRadius: 65
    }
    NText {
        objectName: "playInfo"
        text: root.screen.playInfo
        x: 190
        y: 60
        width: 330
        height: 110
        horizontalAlignment: Text.AlignLeft
        font.pixelSize: Theme.fontSmall
        color: Theme.muted
    }
    Row {
        x: 520
        y: 65
        height: 100
        spacing: 12
        NImage {
            objectName: "correctIcon"
            visible: root.screen.okCounterShown
            image: "ICON_OK"
            width: 100
            height: 100
        }
        NText {
            objectName: "correctCountText"
            visible: root.screen.okCounterShown
            text: root.screen.correctCount
            width: 150
            height: 100
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontHeading
            font.bold: true
            color: Theme.ok
        }
        NImage {
            objectName: "questionIcon"
            visible: root.screen.questionCounterShown
            image: "ICON_Q"
            width: 100
            height: 100
        }
        NText {
            objectName: "questionProgressText"
            visible: root.screen.questionCounterShown
            text: root.screen.questionProgress
            width: 170
            height: 100
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontBody
            font.bold: true
        }
    }

    // The 3 x 3 grid. Tiles go under tileLayer, at anchored positions from its centre; the
    // empty cells behind them share its geometry.
    Item {
        id: gridBack
        objectName: "gridBack"
        x: 0
        y: 360
        width: 1080
        height: 1080
        Repeater {
            model: 9
            NImage {
                required property int index
                image: "GRID_CELL"
                width: 300
                height: 300
                x: 540 + (index % 3 - 1) * 330 - 150
                y: 540 - (530 - Math.floor(index / 3) * 330) - 150
            }
        }
    }
    Item {
        id: tileLayer
        objectName: "tileLayer"
        x: gridBack.x
        y: gridBack.y
        width: gridBack.width
        height: gridBack.height
        // The tile and the judge marks over their cells, in the order they appeared.
        Repeater {
            model: root.screen.effects
            NImage {
                required property string kind
                required property string picture
                required property real cellX
                required property real cellY
                objectName: kind
                image: picture
                width: kind === "tile" ? 300 : 220
                height: width
                x: 540 + cellX - width / 2
                y: 540 - cellY - height / 2
            }
        }
    }

    // Countdown display over the grid; shown from the first beep, gone when the trials begin.
    Loader {
        id: countdown
        z: 5
        active: !root.screen.countdownOver
        sourceComponent: NText {
            objectName: "countdownText"
            visible: false
            x: 45
            y: 205
            width: 990
            height: 990
            font.pixelSize: 420
            font.bold: true
            color: Theme.accent
            // A word ("Start!") fits inside the card's margin, not edge to edge, on one line.
            leftPadding: Theme.margin
            rightPadding: Theme.margin
            wrapMode: Text.NoWrap
            RoundedBox {
                anchors.fill: parent
                z: -1
                radius: 48
                color: Qt.rgba(Theme.surface.r, Theme.surface.g, Theme.surface.b, 0.96)
                borderColor: Theme.line
                borderWidth: 3
            }
        }
    }
    Binding { target: countdown.item; property: "visible"; value: root.screen.countdownShown }
    Binding { target: countdown.item; property: "text"; value: root.screen.countdownText }

    NText {
        objectName: "comboText"
        visible: root.screen.comboShown
        text: root.screen.comboText
        x: 140
        y: 1225
        width: 800
        height: 110
        font.pixelSize: Theme.fontHeading
        font.bold: true
        color: Qt.rgba(Theme.warn.r, Theme.warn.g, Theme.warn.b, root.screen.comboAlpha)
    }

    // Answer buttons: the icon fills the upper part of each face, label and key below.
    Row {
        objectName: "answerButtons"
        x: 32
        y: 1420
        spacing: 24
        AnswerButton {
            objectName: "positionButton"
            screen: root.screen
            slot: PlayScreen.PositionButton
            onPressed: root.screen.answerPosition()
            text: qsTr("Position")
            keyHint: "A"
        }
        AnswerButton {
            objectName: "numberButton"
            screen: root.screen
            slot: PlayScreen.NumberButton
            visible: !root.screen.soundFormat
            onPressed: root.screen.answerNumber()
            text: qsTr("Number")
            keyHint: "L"
        }
        AnswerButton {
            objectName: "soundButton"
            screen: root.screen
            slot: PlayScreen.SoundButton
            visible: root.screen.soundFormat
            onPressed: root.screen.answerSound()
            text: qsTr("Sound")
            keyHint: "L"
        }
        AnswerButton {
            objectName: "bothButton"
            screen: root.screen
            slot: PlayScreen.BothButton
            onPressed: root.screen.answerBoth()
            text: qsTr("Both")
            keyHint: "B"
        }
        AnswerButton {
            objectName: "neitherButton"
            screen: root.screen
            slot: PlayScreen.NeitherButton
            onPressed: root.screen.answerNeither()
            text: qsTr("Neither")
            keyHint: "N"
        }
    }
    NText {
        objectName: "answerHint"
        x: 60
        y: 1700
        width: 960
        height: 120
        font.pixelSize: Theme.fontSmall
        color: Theme.muted
        text: root.screen.answerHint
    }

    Panel {
        id: stopPanel
        objectName: "stopPanel"
        visible: root.screen.paused
        cardHeight: 760
        NText {
            y: 60
            width: parent.width
            height: 110
            text: qsTr("Paused")
            font.pixelSize: Theme.fontTitle
            font.bold: true
        }
        NText {
            x: 60
            y: 190
            width: parent.width - 120
            height: 150
            text: qsTr("Quit this play?\nA play you quit is not recorded.")
            color: Theme.muted
        }
        NButton {
            objectName: "resumeButton"
            onPressed: root.screen.resume()
            image: "BTN_PRIMARY"
            text: qsTr("Continue")
            x: (parent.width - width) / 2
            y: 370
            width: 640
            height: 150
        }
        NButton {
            objectName: "quitButton"
            onPressed: root.screen.quit()
            image: "BTN_DANGER"
            text: qsTr("Quit")
            x: (parent.width - width) / 2
            y: 540
            width: 640
            height: 150
        }
    }

    // Desktop keys, as shown on the buttons. Answers go nowhere while the play is paused; a
    // key presses nothing while the fade takes every tap.
    Keys.onPressed: (event) => {
        if (event.isAutoRepeat)
            return;
        let action = null;
        if (root.screen.paused) {
            if (event.key === Qt.Key_Escape)
                action = () => root.screen.resume();
        } else if (event.key === Qt.Key_A) {
            action = () => root.screen.answerPosition();
        } else if (event.key === Qt.Key_L) {
            action = root.screen.soundFormat ? () => root.screen.answerSound()
                                             : () => root.screen.answerNumber();
        } else if (event.key === Qt.Key_B) {
            action = () => root.screen.answerBoth();
        } else if (event.key === Qt.Key_N) {
            action = () => root.screen.answerNeither();
        } else if (event.key === Qt.Key_Escape) {
            action = () => root.screen.pause();
        }
        if (action !== null) {
            if (!Game.inputBlocked())
                action();
            event.accepted = true;
        }
    }
}
