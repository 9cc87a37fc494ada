pragma Singleton
import QtQuick

// One palette and one type scale for every screen.
QtObject {
    readonly property color bg: "#0E1726"
    readonly property color surface: "#18243A"
    readonly property color surface2: "#22324D"
    readonly property color line: "#2E4263"
    readonly property color accent: "#4CC9F0"
    readonly property color accent2: "#B388FF"
    readonly property color ok: "#3DDC84"
    readonly property color ng: "#FF5C6C"
    readonly property color warn: "#FFC857"
    readonly property color text: "#EEF3FA"
    readonly property color muted: "#8FA3BF"
    readonly property color dim: "#B3000000"

    readonly property string fontFamily: "Noto Sans CJK JP"
    readonly property int fontHuge: 160
    readonly property int fontTitle: 92
    readonly property int fontHeading: 64
    readonly property int fontBody: 46
    readonly property int fontSmall: 36
    readonly property int fontTiny: 28

    readonly property int margin: 60
    readonly property int spacing: 32
    readonly property int radius: 32
    readonly property int buttonHeight: 150
    readonly property int touchMin: 120
}
