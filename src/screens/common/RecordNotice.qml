import QtQuick
import NBack

// The record-failure notice: a card under the screen's heading, above its panels and under the
// fade. Only the card takes taps (any tap on it closes it); the rest of the screen stays live,
// so the ways back and on below and beside it keep working while it shows.
RoundedBox {
    id: card
    objectName: "recordNotice"
    x: Theme.margin
    y: 270
    width: 1080 - 2 * Theme.margin
    height: Math.min(1300, content.height + 2 * 40)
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
        x: 50; y: 40
        width: parent.width - 100
        spacing: 24
        NText {
            objectName: "recordNoticeTitleText"
            width: parent.width; height: 70
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontBody
            font.bold: true
            color: Theme.warn
            text: RecordNoticeModel.heading
        }
        NText {
            objectName: "recordNoticeText"
            width: parent.width
            height: Math.min(implicitHeight, 1000)
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignTop
            font.pixelSize: Theme.fontSmall
            lineHeight: 1.15
            // Paths have no blanks to break at.
            wrapMode: Text.Wrap
            fontSizeMode: Text.FixedSize
            text: RecordNoticeModel.text
        }
        NButton {
            objectName: "recordNoticeCloseButton"
            onPressed: RecordNoticeModel.close()
            image: "BTN_SECONDARY"
            width: 300; height: Theme.touchMin
            anchors.right: parent.right
            text: qsTr("OK")
        }
    }
}
