import QtQuick
import NBack

SceneBase {
    id: root
    objectName: "PlayScene"
    keyFocusAtStart: false  // the play's own keys; Tab reaches the buttons

    // The stimulus tile and the judge marks; the generator places them on the grid.
    property Component tile: Component {
        NImage {
            objectName: "tile"
            width: 300
            height: 300
        }
    }
    property Component okMark: Component {
        NImage {
            objectName: "okMark"
            width: 220
            height: 220
            image: "MARK_OK"
        }
    }
    property Component ngMark: Component {
        NImage {
            objectName: "ngMark"
            width: 220
            height: 220
            image: "MARK_NG"
        }
    }

    // An answer button: 236 x 236 face, icon in the upper 60 %, label and key letter below.
    component AnswerButton: NButton {
        width: 236
        height: 236
        fontSize: Theme.fontSmall
        label.anchors.topMargin: 134
        label.anchors.bottomMargin: 44

        // Pressed, and the judge showed another button as the answer: this press was wrong.
        readonly property bool pressedWrongly: {
            if (!/_SEL$/.test(image) || !parent)
                return false;
            for (let i = 0; i < parent.children.length; ++i) {
                const other = parent.children[i];
                if (other !== this && other.visible && /_NG$/.test(other.image || ""))
                    return true;
            }
            return false;
        }
        Rectangle {
            anchors.fill: parent
            visible: parent.pressedWrongly
            radius: 40
            color: "transparent"
            border.color: Theme.ng
            border.width: 8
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

    Item { objectName: "trialGenerator" }

    NSound { objectName: "stimulusSound1"; source: "SE1" }
    NSound { objectName: "stimulusSound2"; source: "SE2" }
    NSound { objectName: "stimulusSound3"; source: "SE3" }
    NSound { objectName: "stimulusSound4"; source: "SE4" }
    NSound { objectName: "stimulusSound5"; source: "SE5" }
    NSound { objectName: "stimulusSound6"; source: "SE6" }
    NSound { objectName: "stimulusSound7"; source: "SE7" }
    NSound { objectName: "stimulusSound8"; source: "SE8" }
    NSound { objectName: "stimulusSound9"; source: "SE9" }
    NSound { objectName: "okSound"; source: "SE_OK" }
    NSound { objectName: "ngSound"; source: "SE_NG" }
    NSound { objectName: "countdownSound"; source: "CountDown" }

    // Top bar: stop button, what is played, the two counters.
    NButton {
        objectName: "stopButton"
        handler: "onPause"
        image: "BTN_STOP"
        x: 40
        y: 50
        width: 130
        height: 130
        tintRadius: 65
    }
    NText {
        objectName: "playInfo"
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
            image: "ICON_OK"
            width: 100
            height: 100
        }
        NText {
            objectName: "correctCountText"
            text: "0"
            width: 150
            height: 100
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontHeading
            font.bold: true
            color: Theme.ok
        }
        NImage {
            objectName: "questionIcon"
            image: "ICON_Q"
            width: 100
            height: 100
        }
        NText {
            objectName: "questionProgressText"
            text: "0/0"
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
                image: "GRID_CELL"
                width: 300
                height: 300
                x: 540 + (index % 3 - 1) * 330 - 150
                y: 540 - (530 - Math.floor(index / 3) * 330) - 150
            }
        }
    }
    Item {
        objectName: "tileLayer"
        x: gridBack.x
        y: gridBack.y
        width: gridBack.width
        height: gridBack.height
    }

    // Countdown display over the grid; shown from the first beep, gone when the trials begin.
    NText {
        objectName: "countdownText"
        x: 45
        y: 205
        width: 990
        height: 990
        font.pixelSize: 420
        font.bold: true
        color: Theme.accent
        z: 5
        Rectangle {
            anchors.fill: parent
            z: -1
            radius: 48
            color: Qt.rgba(Theme.surface.r, Theme.surface.g, Theme.surface.b, 0.96)
            border.color: Theme.line
            border.width: 3
        }
    }

    NText {
        objectName: "comboText"
        x: 140
        y: 1225
        width: 800
        height: 110
        font.pixelSize: Theme.fontHeading
        font.bold: true
        color: Theme.warn
    }

    // Answer buttons: the icon fills the upper part of each face, label and key below.
    Row {
        objectName: "answerButtons"
        x: 32
        y: 1420
        spacing: 24
        AnswerButton {
            objectName: "positionButton"
            handler: "onAnswerPosition"
            image: "POSI_BTN"
            text: qsTr("Position")
            keyHint: "A"
        }
        AnswerButton {
            id: numberButton
            objectName: "numberButton"
            handler: "onAnswerNumber"
            image: "NUM_BTN"
            text: qsTr("Number")
            keyHint: "L"
        }
        AnswerButton {
            objectName: "soundButton"
            handler: "onAnswerSound"
            image: "SE_BTN"
            text: qsTr("Sound")
            keyHint: "L"
        }
        AnswerButton {
            objectName: "bothButton"
            handler: "onAnswerBoth"
            image: "ALL_BTN"
            text: qsTr("Both")
            keyHint: "B"
        }
        AnswerButton {
            objectName: "neitherButton"
            handler: "onAnswerNeither"
            image: "NO_BTN"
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
        text: qsTr("Which matches the tile N steps back?")
    }

    Panel {
        id: stopPanel
        objectName: "stopPanel"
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
            handler: "onResume"
            image: "BTN_PRIMARY"
            text: qsTr("Continue")
            x: (parent.width - width) / 2
            y: 370
            width: 640
            height: 150
        }
        NButton {
            objectName: "quitButton"
            handler: "onQuit"
            image: "BTN_DANGER"
            text: qsTr("Quit")
            x: (parent.width - width) / 2
            y: 540
            width: 640
            height: 150
        }
    }

    // Desktop keys, as shown on the buttons. Answers go nowhere while the play is paused.
    Keys.onPressed: (event) => {
        if (event.isAutoRepeat)
            return;
        let handler = "";
        if (stopPanel.visible) {
            if (event.key === Qt.Key_Escape)
                handler = "onResume";
        } else if (event.key === Qt.Key_A) {
            handler = "onAnswerPosition";
        } else if (event.key === Qt.Key_L) {
            handler = numberButton.visible ? "onAnswerNumber" : "onAnswerSound";
        } else if (event.key === Qt.Key_B) {
            handler = "onAnswerBoth";
        } else if (event.key === Qt.Key_N) {
            handler = "onAnswerNeither";
        } else if (event.key === Qt.Key_Escape) {
            handler = "onPause";
        }
        if (handler !== "") {
            scene.key(handler);
            event.accepted = true;
        }
    }
}
