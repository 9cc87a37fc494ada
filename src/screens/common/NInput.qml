import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A one-line input, for whole numbers unless told otherwise; the director reads and parses
// its text. Keys: reached with Tab its text is selected, so typing replaces it; Enter moves
// on, or with `enterMovesOn: false` emits entered() (a dialog's Enter that saves).
Item {
    id: root
    property alias text: field.text
    property alias field: field
    property alias horizontalAlignment: field.horizontalAlignment
    property alias inputMethodHints: field.inputMethodHints
    property alias maximumLength: field.maximumLength
    property bool enterMovesOn: true
    signal entered()
    property bool keyFocusable: true
    property Item keyFocusTarget: field
    width: 600
    height: 130
    TextField {
        id: field
        // The controls' palette, set on the control itself: the title has none, so Qt Quick
        // Controls load with the first screen that shows one, not before the first frame.
        Material.theme: Material.Dark
        Material.accent: "#4CC9F0"
        anchors.fill: parent
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
        horizontalAlignment: TextInput.AlignLeft
        verticalAlignment: TextInput.AlignVCenter
        // The drop-downs' face beside it, and a selection that reads (dark on the accent).
        color: Theme.text
        selectionColor: Theme.accent
        selectedTextColor: Theme.labelDark
        leftPadding: 28
        rightPadding: 28
        topPadding: 0
        bottomPadding: 0
        background: RoundedBox {
            radius: 20
            color: Theme.surface
            borderColor: field.activeFocus ? Theme.accent : Theme.line
            borderWidth: 3
        }
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        maximumLength: 12
        // After the field: what it leaves alone (Tab, Up, Down, Left and Right at its ends).
        Keys.priority: Keys.AfterItem
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true;
                KeyFocus.ringShown = true;
                if (root.enterMovesOn)
                    KeyFocus.step(KeyFocus.currentScene(), true);
                else
                    root.entered();
            } else {
                KeyFocus.move(event);
            }
        }
        onActiveFocusChanged: if (activeFocus && KeyFocus.ringShown) selectAll()
        onVisibleChanged: KeyFocus.controlLost(root)
        onEnabledChanged: KeyFocus.controlLost(root)
    }
    FocusRing { shown: field.activeFocus }
}
