import QtQuick
import NBack

SceneBase {
    id: root
    objectName: "CalendarScene"
    keyStartFocus: ["nextButton", "backButton"]
    keyBackControl: "backButton"

    // A mark of a day cell: a bare picture whose tint alpha is its opacity. Marks only ever get
    // white tints, and 84 full image controls (three items and their bindings each) made the
    // screen start miss a frame.
    component DayMark: Image {
        property color tint: "white"
        x: 30; y: 64
        width: 80; height: 80
        sourceSize.width: Math.ceil(80 * CanvasScale.pictureScale)
        sourceSize.height: Math.ceil(80 * CanvasScale.pictureScale)
        opacity: tint.a
        visible: false
    }

    // The director paints in pure red, blue, black and gray; on the dark card they are drawn
    // in the palette's forms of those colours.
    readonly property color sundayColor: "#FF7D8A"
    readonly property color saturdayColor: "#7DB2FF"
    function shownDayColor(c) {
        if (Qt.colorEqual(c, "#FF0000")) return sundayColor
        if (Qt.colorEqual(c, "#0000FF")) return saturdayColor
        if (Qt.colorEqual(c, "#000000")) return Theme.text
        return Theme.muted
    }
    function outsideMonth(c) { return !Qt.colorEqual(c, "#FF0000") && !Qt.colorEqual(c, "#0000FF")
                                      && !Qt.colorEqual(c, "#000000") }

    // A day cell: 0 day number (its child 1 frames today's cell), 1 played indicator,
    // 2 short-play mark, 3 long-play mark, then its press action.
    property Component dayCell: Component {
        Rectangle {
            id: cell
            width: 140; height: 156
            color: root.outsideMonth(dayNumber.color) ? Theme.surface : Theme.surface2
            border.color: Theme.line
            border.width: 1
            // Plain texts: 42 cells are made at once, and their texts always fit.
            Item {
                id: dayNumber
                property string text: ""
                property color color: "black"
                x: 14; y: 4
                width: 80; height: 52
                Text {
                    anchors.fill: parent
                    verticalAlignment: Text.AlignVCenter
                    font.family: Theme.fontFamily
                    font.pixelSize: 40
                    font.bold: true
                    text: dayNumber.text
                    color: root.shownDayColor(dayNumber.color)
                }
                Rectangle {
                    objectName: "todayFrame"
                    x: -12; y: -2
                    width: 136; height: 152
                    radius: 14
                    color: "transparent"
                    border.color: Theme.warn
                    border.width: 6
                    visible: false
                }
            }
            Item {
                id: playedDot
                property color color: "#808080"
                property string text: "\u25CF"
                x: 96; y: 10
                width: 34; height: 34
                // only a played day shows its dot; the legend explains it
                Text {
                    anchors.fill: parent
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: playedDot.text
                    font.pixelSize: 26
                    color: Theme.accent
                    visible: Qt.colorEqual(playedDot.color, "#0000FF")
                }
            }
            DayMark { source: "qrc:/images/CAL_MARK_SHORT.svg" }
            DayMark { source: "qrc:/images/CAL_MARK_LONG.svg" }
            MouseArea {
                id: dayButton
                objectName: "dayButton"
                anchors.fill: parent
                property bool keyFocusable: true
                function press(byKey) {
                    const list = cell.parent.children
                    for (let i = 0; i < list.length; ++i)
                        if (list[i] === cell) byKey ? scene.key("onShowDay" + i) : scene.call("onShowDay" + i)
                }
                onClicked: press(false)
                Keys.onPressed: (event) => {
                    if (!KeyFocus.isPressKey(event)) return
                    event.accepted = true
                    if (!event.isAutoRepeat && KeyFocus.canPress(dayButton)) press(true)
                }
                onEnabledChanged: KeyFocus.controlLost(dayButton)
                FocusRing { inset: true; radius: 0 }
            }
        }
    }

    NText {
        x: Theme.margin; y: 50
        width: parent.width - 2 * Theme.margin; height: 110
        text: qsTr("Play calendar")
        font.pixelSize: Theme.fontTitle
        font.bold: true
    }

    NButton {
        objectName: "previousMonthButton"
        handler: "onPreviousMonth"
        image: "ARROW_LEFT"
        width: 130; height: 130
        x: 50; y: 200
    }
    NText {
        objectName: "monthText"
        x: 200; y: 200
        width: parent.width - 400; height: 130
        font.pixelSize: Theme.fontHeading
        font.bold: true
    }
    NButton {
        objectName: "nextMonthButton"
        handler: "onNextMonth"
        image: "ARROW_RIGHT"
        width: 130; height: 130
        x: parent.width - 180; y: 200
    }

    Rectangle {
        id: paper
        x: 30; y: 370
        width: 7 * 140 + 40; height: 80 + 6 * 156 + 40
        radius: Theme.radius
        color: Theme.surface
        border.color: Theme.line
        border.width: 3

        Row {
            x: 20; y: 14
            Repeater {
                model: [qsTr("Sun"), qsTr("Mon"), qsTr("Tue"), qsTr("Wed"), qsTr("Thu"), qsTr("Fri"),
                        qsTr("Sat")]
                NText {
                    width: 140; height: 60
                    text: modelData
                    font.pixelSize: Theme.fontSmall
                    font.bold: true
                    color: index === 0 ? root.sundayColor : index === 6 ? root.saturdayColor : Theme.muted
                }
            }
        }
        Grid {
            objectName: "dayGrid"
            x: 20; y: 80
            columns: 7
        }
    }

    // What each mark of a cell means.
    Grid {
        x: 60; y: 1450
        columns: 2
        columnSpacing: 40; rowSpacing: 10
        Row {
            spacing: 16
            Item {
                width: 80; height: 70
                Text { anchors.centerIn: parent; text: "\u25CF"; font.pixelSize: 26; color: Theme.accent }
            }
            NText {
                width: 364; height: 70
                horizontalAlignment: Text.AlignLeft
                text: qsTr("Played")
                font.pixelSize: Theme.fontSmall
            }
        }
        Row {
            spacing: 16
            Rectangle {
                width: 80; height: 70; radius: 14
                color: "transparent"; border.color: Theme.warn; border.width: 6
            }
            NText {
                width: 364; height: 70
                horizontalAlignment: Text.AlignLeft
                text: qsTr("Today")
                font.pixelSize: Theme.fontSmall
            }
        }
        Row {
            spacing: 16
            NImage { image: "CAL_MARK_SHORT"; width: 80; height: 70; fillMode: Image.PreserveAspectFit }
            NText {
                width: 364; height: 70
                horizontalAlignment: Text.AlignLeft
                text: qsTr("Under 15 min")
                font.pixelSize: Theme.fontSmall
            }
        }
        Row {
            spacing: 16
            NImage { image: "CAL_MARK_LONG"; width: 80; height: 70; fillMode: Image.PreserveAspectFit }
            NText {
                width: 364; height: 70
                horizontalAlignment: Text.AlignLeft
                text: qsTr("15 min or more")
                font.pixelSize: Theme.fontSmall
            }
        }
    }
    NText {
        objectName: "dayPlayTimeText"
        x: Theme.margin; y: 1610
        width: parent.width - 2 * Theme.margin; height: 80
        font.pixelSize: Theme.fontBody
        color: Theme.accent
    }

    NButton {
        objectName: "nextButton"
        handler: "onNext"
        image: "NEXT_BTN"
        width: 640; height: 150
        anchors.horizontalCenter: parent.horizontalCenter
        y: 1700
        text: qsTr("Next")
    }
    NButton {
        objectName: "backButton"
        handler: "onBack"
        image: "RETURN_BTN"
        width: 640; height: 150
        anchors.horizontalCenter: parent.horizontalCenter
        y: 1700
        text: qsTr("Back")
        visible: false
    }
}
