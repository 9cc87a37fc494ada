import QtQuick
import NBack

SceneBase {
    id: root
    objectName: "CalendarScene"
    required property CalendarScreen screen
    keyStartFocus: ["nextButton", "backButton"]
    keyBackControl: "backButton"
    // Delegates read the layout's ids; Qt 6.4's qmllint counts that as an unqualified access
    // (its ComponentBehavior pragma comes with 6.5), so those lines tell it so.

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

    // Days by the model's kind of day: Sundays red and Saturdays blue, as in the header, the
    // other days of the month in the text colour, all on the lighter face; the days around the
    // month muted on the card's own face, whatever their weekday.
    readonly property color sundayColor: "#FF7D8A"
    readonly property color saturdayColor: "#7DB2FF"
    // Today's frame in a tone that neither the cells' other marks nor the focus ring use, so
    // a player never takes the one for the other.
    readonly property color todayColor: Theme.ok
    function dayColor(kind: string): color {
        switch (kind) {
        case "sunday": return root.sundayColor
        case "saturday": return root.saturdayColor
        case "weekday": return Theme.text
        }
        return Theme.muted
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
        onPressed: root.screen.showPreviousMonth()
        image: "ARROW_LEFT"
        width: 130; height: 130
        x: 50; y: 200
    }
    NText {
        objectName: "monthText"
        text: root.screen.monthText
        x: 200; y: 200
        width: parent.width - 400; height: 130
        font.pixelSize: Theme.fontHeading
        font.bold: true
    }
    NButton {
        objectName: "nextMonthButton"
        onPressed: root.screen.showNextMonth()
        image: "ARROW_RIGHT"
        width: 130; height: 130
        x: parent.width - 180; y: 200
    }

    Card {
        id: paper
        x: 30; y: 370
        width: 7 * 140 + 40; height: 80 + 6 * 156 + 40

        Row {
            x: 20; y: 14
            Repeater {
                model: [qsTr("Sun"), qsTr("Mon"), qsTr("Tue"), qsTr("Wed"), qsTr("Thu"), qsTr("Fri"),
                        qsTr("Sat")]
                NText {
                    required property string modelData
                    required property int index
                    objectName: "weekdayHeader" + index
                    width: 140; height: 60
                    text: modelData
                    font.pixelSize: Theme.fontSmall
                    font.bold: true
                    color: index === 0 ? root.sundayColor : index === 6 ? root.saturdayColor : Theme.muted // qmllint disable unqualified
                }
            }
        }
        // The grid's outer rule: the edge cells' half of it, and this half outside them.
        Rectangle {
            anchors.fill: dayGrid
            anchors.margins: -border.width
            color: "transparent"
            border.color: Theme.line
            border.width: Math.max(1, CanvasScale.hairline / 2)
        }
        Grid {
            id: dayGrid
            objectName: "dayGrid"
            x: 20; y: 80
            columns: 7
            Repeater {
                model: root.screen.days
                // A day cell: its number, the played dot, the short-play and long-play marks, its
                // press action, then today's frame.
                Rectangle {
                    id: cell
                    required property int index
                    required property string number
                    required property string kind
                    required property bool played
                    required property bool longPlay
                    required property bool today
                    required property bool pressable
                    objectName: "dayCell" + index
                    width: 140; height: 156
                    color: cell.kind === "outside" ? Theme.surface : Theme.surface2
                    border.color: Theme.line
                    border.width: Math.max(1, CanvasScale.hairline / 2)  // with the neighbour's, a rule of at least a pixel
                    // Plain texts: 42 cells are made at once, and their texts always fit.
                    Item {
                        x: 14; y: 4
                        width: 80; height: 52
                        Text {
                            objectName: "dayNumberText"
                            anchors.fill: parent
                            verticalAlignment: Text.AlignVCenter
                            font.family: Theme.fontFamily
                            font.pixelSize: 40
                            font.bold: true
                            text: cell.number
                            color: root.dayColor(cell.kind) // qmllint disable unqualified
                        }
                    }
                    // only a played day shows its dot; the legend explains it
                    Item {
                        x: 96; y: 10
                        width: 34; height: 34
                        Text {
                            objectName: "playedDot"
                            anchors.fill: parent
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: "\u25CF"
                            font.pixelSize: 26
                            color: Theme.accent
                            visible: cell.played
                        }
                    }
                    DayMark {
                        objectName: "shortMark"
                        source: "qrc:/images/CAL_MARK_SHORT.svg"
                        visible: cell.played && !cell.longPlay
                        tint: cell.today ? Qt.rgba(1, 1, 1, todayBlink.alpha) : "white" // qmllint disable unqualified
                    }
                    DayMark {
                        objectName: "longMark"
                        source: "qrc:/images/CAL_MARK_LONG.svg"
                        visible: cell.played && cell.longPlay
                        tint: cell.today ? Qt.rgba(1, 1, 1, todayBlink.alpha) : "white" // qmllint disable unqualified
                    }
                    MouseArea {
                        id: dayButton
                        objectName: "dayButton"
                        anchors.fill: parent
                        enabled: cell.pressable
                        property bool keyFocusable: true
                        function press(byKey: bool) {
                            if (byKey && Game.inputBlocked())
                                return
                            root.screen.showDay(cell.index) // qmllint disable unqualified
                        }
                        onClicked: dayButton.press(false)
                        Keys.onPressed: (event) => {
                            if (!KeyFocus.isPressKey(event)) return
                            event.accepted = true
                            if (!event.isAutoRepeat && KeyFocus.canPress(dayButton)) dayButton.press(true)
                        }
                        onEnabledChanged: KeyFocus.controlLost(dayButton)
                        FocusRing { inset: true; radius: 0 }
                    }
                    // Over the focus ring's outer band, so a focused today still shows it is today.
                    RoundedBox {
                        objectName: "todayFrame"
                        z: 1
                        x: 2; y: 2
                        width: 136; height: 152
                        radius: 14
                        borderColor: root.todayColor // qmllint disable unqualified
                        borderWidth: 6
                        visible: cell.today
                    }
                }
            }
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
                objectName: "todayLegendBox"
                width: 80; height: 70; radius: 14
                color: "transparent"; border.color: root.todayColor; border.width: 6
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
        text: root.screen.dayPlayTimeText
        x: Theme.margin; y: 1610
        width: parent.width - 2 * Theme.margin; height: 80
        font.pixelSize: Theme.fontBody
        color: Theme.accent
    }

    NextBackFooter {
        nextText: qsTr("Next")
        backText: qsTr("Back")
        backShown: root.screen.backShown
        blinks: root.screen.wayOutBlinks
        onNext: root.screen.leave()
        onBack: root.screen.leave()
    }
    // Today's marks, while today's month is shown.
    Blink {
        id: todayBlink
        running: root.screen.todayShown
    }
}
