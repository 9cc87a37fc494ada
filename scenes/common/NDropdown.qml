import QtQuick
import QtQuick.Controls

// A drop-down list whose entries and selection the director sets; a choice by the player
// is reported through userSelected.
Item {
    id: root
    property var options: []
    property int selected: -1
    signal userSelected(int index)
    width: 600
    height: 130

    function refreshCaption() { combo.currentIndex = root.selected; }

    ComboBox {
        id: combo
        anchors.fill: parent
        model: root.options
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
        // The open list in the game's own face: entries as tall as a touch target, the
        // chosen one in the accent colour, on an opaque card.
        delegate: ItemDelegate {
            required property int index
            required property var modelData
            width: combo.width
            height: Theme.touchMin
            highlighted: combo.highlightedIndex === index
            contentItem: Text {
                text: modelData
                font: combo.font
                color: index === root.selected ? Theme.accent : Theme.text
                verticalAlignment: Text.AlignVCenter
                leftPadding: 24
            }
            background: Rectangle { color: highlighted ? Theme.line : "transparent" }
        }
        popup.background: Rectangle {
            color: Theme.surface
            border.color: Theme.line
            border.width: 3
            radius: 16
        }
        onActivated: (i) => {
            // Tapping the entry already chosen is no change and tells no one.
            if (i === root.selected) return;
            root.selected = i;
            root.userSelected(i);
        }
    }
    onSelectedChanged: combo.currentIndex = root.selected
    onOptionsChanged: combo.currentIndex = root.selected
}
