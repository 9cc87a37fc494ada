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
