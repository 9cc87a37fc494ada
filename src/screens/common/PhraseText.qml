import QtQuick

// A wrapped text that breaks Japanese only between phrases, never inside a word, leaves no
// English word alone on a last line, and keeps its text exactly as set: the joiners exist
// only in what is drawn.
Item {
    id: box
    property string text: ""
    property alias color: shown.color
    property alias font: shown.font
    property alias horizontalAlignment: shown.horizontalAlignment
    property alias verticalAlignment: shown.verticalAlignment
    property alias lineHeight: shown.lineHeight
    // The height the text takes at its full size in this width: a box may size itself by it.
    readonly property alias wrappedHeight: shown.implicitHeight

    // A line may break after punctuation, or where kana (a word's ending or a particle) meets
    // the next word; never before what may not start a line.
    function phrased(s) {
        // English: the last two words of a line the text gives stay together, so no word
        // is left alone on the last line.
        if (!/[\u3040-\u30ff\u4e00-\u9fff]/.test(s))
            return s.split("\n").map((line) => line.split(" ").length < 4 ? line
                                     : line.replace(/ (\S+)(\s*)$/, "\u00A0$1$2")).join("\n")
        const closing = "、。！？）」』，．："
        const noStart = closing + ")ぁぃぅぇぉっゃゅょゎァィゥェォッャュョー・"
        const kana = (c) => c >= "\u3041" && c <= "\u309f"
        const kanji = (c) => c !== undefined && c >= "\u4e00" && c <= "\u9fff"
        // One kana between two kanji that is no particle ends a stem inside a compound word
        // (空き容量, 読み取り, 取り除く): no phrase ends there.
        const particles = "をがのはにでともへやか"
        let out = ""
        for (let i = 0; i < s.length; ++i) {
            const c = s[i]
            const next = s[i + 1]
            out += c
            if (next === undefined || c === "\n" || next === "\n" || c === " " || next === " ")
                continue
            const afterPunctuation = closing.indexOf(c) >= 0
            const inCompound = kanji(s[i - 1]) && kanji(next) && particles.indexOf(c) < 0
            const wordEnds = kana(c) && !kana(next) && "おご".indexOf(c) < 0 && !inCompound
            if (!((afterPunctuation || wordEnds) && noStart.indexOf(next) < 0))
                out += "\u2060"
        }
        return out
    }

    Text {
        id: shown
        anchors.fill: parent
        text: box.phrased(box.text)
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        fontSizeMode: Text.Fit
        minimumPixelSize: 16
    }
}
