import QtQuick
import QtQuick.Controls

// A drop-down list whose entries and selection the director sets; a choice by the player
// is reported through userSelected.
// Keys: closed, Enter or Space opens the list and the arrows move the focus on; open, the
// arrows pick an entry, Enter chooses it and Escape closes the list unchanged.
Item {
    id: root
    property var options: []
    property int selected: -1
    signal userSelected(int index)
    property bool keyFocusable: true
    property Item keyFocusTarget: combo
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
        // Only a key pressed here opens the list: not the release of the Enter that moved on to it.
        property bool opening: false
        // Open from its start to its closing, so keys after a choice go on while it fades out.
        property bool listShown: false
        Connections {
            target: combo.popup
            function onAboutToShow() { combo.listShown = true; }
            function onAboutToHide() { combo.listShown = false; }
        }
        Keys.onPressed: (event) => {
            if (combo.listShown) {
                if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                    combo.popup.close();
                    KeyFocus.move(event);
                }
                return;
            }
            if (KeyFocus.isPressKey(event)) {
                event.accepted = true;  // opens on the release, which would close it again
                opening = !event.isAutoRepeat;
            } else {
                KeyFocus.navigate(event);  // the closed box would take Escape and the arrows
            }
        }
        Keys.onReleased: (event) => {
            if (combo.listShown || !KeyFocus.isPressKey(event) || event.isAutoRepeat)
                return;
            event.accepted = true;
            if (!opening)
                return;
            opening = false;
            KeyFocus.ringShown = true;
            combo.popup.open();
        }
        onActiveFocusChanged: opening = false
        onVisibleChanged: KeyFocus.controlLost(root)
        onEnabledChanged: KeyFocus.controlLost(root)
        onActivated: (i) => {
            // Tapping the entry already chosen is no change and tells no one.
            if (i === root.selected) return;
            root.selected = i;
            root.userSelected(i);
        }
    }
    FocusRing { shown: combo.activeFocus }
    onSelectedChanged: combo.currentIndex = root.selected
    onOptionsChanged: combo.currentIndex = root.selected
}
