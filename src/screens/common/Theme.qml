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
    // Button labels: the darkest and lightest there are, so that a label stays readable
    // (4.5 : 1) on a face at any strength of its blink, switching where the face turns.
    readonly property color labelDark: "#000000"
    readonly property color labelLight: "#FFFFFF"
    // The fill of each light button face; any other face is dark.
    readonly property var lightFaces: ({
        "BTN_PRIMARY": accent, "NEXT_BTN": accent, "START_BTN": accent, "DISPLAY_BTN": accent2,
        "BTN_DANGER": ng, "on_btn": ok
    })

    function faceColour(face) {
        if (/_SEL$/.test(face)) return accent;
        if (/_OK$/.test(face)) return ok;
        return lightFaces[face] !== undefined ? lightFaces[face] : surface2;
    }
    function luminance(c) {
        const lin = (v) => v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4);
        return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
    }
    // The one rule for button text: dark on a light face, light on a dark one, judged by the
    // face as shown (its tint darkens it, its alpha lets the canvas through).
    function labelOn(face, tint) {
        const f = faceColour(face);
        const dark = 1 - (tint.r + tint.g + tint.b) / 3;
        const mix = (v, d, b) => ((v * (1 - dark) + d * dark) * tint.a + b * (1 - tint.a));
        const shown = Qt.rgba(mix(f.r, 0.03, bg.r), mix(f.g, 0.05, bg.g), mix(f.b, 0.09, bg.b), 1);
        const l = luminance(shown);
        return (l + 0.05) / (luminance(labelDark) + 0.05) >= (luminance(labelLight) + 0.05) / (l + 0.05)
                ? labelDark : labelLight;
    }

    // The game carries its faces (assets/fonts), so texts look the same on every machine.
    readonly property string fontFamily: "NBack Sans"
    readonly property string monoFontFamily: "NBack Sans Mono"
    readonly property int fontHuge: 160
    readonly property int fontTitle: 92
    readonly property int fontHeading: 64
    readonly property int fontBody: 46
    readonly property int fontSmall: 36
    readonly property int fontTiny: 28
    // Sizes a language sets for itself: translated like a text (context "Layout"), the
    // English size the source, so a language that leaves them out gets English's.
    readonly property int fontNotice: Number(qsTranslate("Layout", "46", "font size of a short notice on a card"))
    readonly property int fontGate: Number(qsTranslate("Layout", "40", "font size of the daily challenge gate's question"))

    readonly property int margin: 60
    readonly property int spacing: 32
    readonly property int radius: 32
    readonly property int buttonHeight: 150
    readonly property int touchMin: 120
}
