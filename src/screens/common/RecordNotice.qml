import QtQuick
import NBack

// The record-failure notice: a sheet along the foot of the canvas, above the panels and under
// the fade. The scene base draws the screen's own layout smaller in the room above it, so it
// hides nothing; only the sheet takes taps (any tap on it closes it), and every control of the
// screen keeps working while it shows.
RoundedBox {
    id: sheet
    objectName: "recordNotice"
    // The part of the canvas's height the sheet takes from the layout: itself and the gaps
    // above and below it.
    readonly property real room: height + 2 * gap
    readonly property int gap: 24
    // At most this much of the canvas: a longer text is set smaller rather than push the
    // screen into a corner.
    readonly property int tallest: 760
    x: gap
    y: 1920 - gap - height
    width: 1080 - 2 * gap
    height: Math.min(tallest, content.implicitHeight + 2 * padding)
    readonly property int padding: 28
    radius: Theme.radius
    color: Theme.surface2
    borderColor: Theme.warn
    borderWidth: 5
    visible: RecordNoticeModel.shown

    MouseArea {
        anchors.fill: parent
        onClicked: RecordNoticeModel.close()
    }
    Column {
        id: content
        x: 44; y: sheet.padding
        width: parent.width - 88
        spacing: 8
        Item {
            width: parent.width
            height: Theme.touchMin
            NText {
                objectName: "recordNoticeTitleText"
                width: parent.width - closeButton.width - 24; height: parent.height
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Theme.fontBody
                font.bold: true
                color: Theme.warn
                text: RecordNoticeModel.heading
            }
            NButton {
                id: closeButton
                objectName: "recordNoticeCloseButton"
                onPressed: RecordNoticeModel.close()
                image: "BTN_SECONDARY"
                width: 240; height: Theme.touchMin
                anchors.right: parent.right
                text: qsTr("OK")
            }
        }
        // Japanese breaks between phrases only; a path, having no blanks, anywhere it must.
        PhraseText {
            id: message
            objectName: "recordNoticeText"
            width: parent.width
            height: Math.min(wrappedHeight, sheet.tallest - 2 * sheet.padding - Theme.touchMin - parent.spacing)
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignTop
            font.pixelSize: Theme.fontSmall
            lineHeight: 1.15
            text: RecordNoticeModel.text
        }
    }
}
