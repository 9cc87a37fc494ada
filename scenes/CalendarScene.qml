import QtQuick
import "common"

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
        sourceSize.width: 80; sourceSize.height: 80
        opacity: tint.a
        visible: false
    }

    // A day cell: 0 day number, 1 played indicator, 2 short-play mark, 3 long-play mark, then
    // its press action.
    property Component dayCell: Component {
        Rectangle {
            id: cell
            width: 140; height: 156
            color: "#FFFFFF"
            border.color: "#D5DEEA"
            border.width: 1
            // Plain texts: 42 cells are made at once, and their texts always fit.
            Text {
                x: 14; y: 4
                width: 80; height: 52
                verticalAlignment: Text.AlignVCenter
                font.family: Theme.fontFamily
                font.pixelSize: 40
                font.bold: true
                color: "black"
            }
            Text {
                x: 96; y: 10
                width: 34; height: 34
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: "\u25CF"
                font.pixelSize: 26
                color: "#808080"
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
        text: scene.japanese ? "プレイカレンダー" : "Play calendar"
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
        color: "#FFFFFF"

        Row {
            x: 20; y: 14
            Repeater {
                model: scene.japanese ? ["日", "月", "火", "水", "木", "金", "土"]
                                      : ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]
                NText {
                    width: 140; height: 60
                    text: modelData
                    font.pixelSize: Theme.fontSmall
                    font.bold: true
                    color: index === 0 ? "#CC1A1A" : index === 6 ? "blue" : "#333333"
                }
            }
        }
        Grid {
            objectName: "dayGrid"
            x: 20; y: 80
            columns: 7
        }
    }

    Row {
        x: 60; y: 1470
        spacing: 20
        NImage { image: "CAL_MARK_SHORT"; width: 80; height: 80 }
        NText {
            width: 330; height: 80
            horizontalAlignment: Text.AlignLeft
            text: scene.japanese ? "15分未満" : "Under 15 min"
            font.pixelSize: Theme.fontSmall
        }
        NImage { image: "CAL_MARK_LONG"; width: 80; height: 80 }
        NText {
            width: 330; height: 80
            horizontalAlignment: Text.AlignLeft
            text: scene.japanese ? "15分以上" : "15 min or more"
            font.pixelSize: Theme.fontSmall
        }
    }
    NText {
        objectName: "dayPlayTimeText"
        x: Theme.margin; y: 1580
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
        y: 1710
        text: scene.japanese ? "次へ" : "Next"
    }
    NButton {
        objectName: "backButton"
        handler: "onBack"
        image: "RETURN_BTN"
        width: 640; height: 150
        anchors.horizontalCenter: parent.horizontalCenter
        y: 1710
        text: scene.japanese ? "もどる" : "Back"
        visible: false
    }
}
