import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A drop-down list whose entries and selection its screen sets (bind `selected` to the
// screen's model); a choice by the player is reported through userSelected, and the list
// shows whatever selection the screen then holds.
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

    // The scene the box lies in. Qt places an open list when it opens and when its box moves,
    // not when the layout around the box is scaled: then it is placed again.
    property SceneBase scene: null
    Component.onCompleted: {
        for (let p = root.parent; p && !scene; p = p.parent)
            scene = p as SceneBase;
    }
    Connections {
        target: root.scene
        function onLayoutScaleChanged() {
            if (!combo.popup.visible)
                return;
            combo.popup.y += 1;
            combo.popup.y = Qt.binding(() => combo.height + 8);
        }
    }
    // A choice of entry `index`, as a tap on it makes: the entry already chosen is no change
    // and tells no one.
    function choose(index) {
        if (index === root.selected) return;
        root.userSelected(index);
        combo.currentIndex = root.selected;
    }

    ComboBox {
        id: combo
        // The controls' palette, set on the control itself: the title has none, so Qt Quick
        // Controls load with the first screen that shows one, not before the first frame.
        Material.theme: Material.Dark
        Material.accent: "#4CC9F0"
        anchors.fill: parent
        model: root.options
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontBody
        leftPadding: 28
        rightPadding: 28 + indicator.width + 16

        background: RoundedBox {
            radius: 20
            color: combo.pressed ? Theme.line : Theme.surface
            borderColor: combo.visualFocus ? Theme.accent : Theme.line
            borderWidth: 3
        }
        contentItem: Text {
            text: combo.displayText
            font: combo.font
            color: Theme.text
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        indicator: Canvas {
            x: combo.width - width - 28
            y: (combo.height - height) / 2
            width: 44
            height: 26
            onPaint: {
                const g = getContext("2d");
                g.reset();
                g.strokeStyle = Theme.accent;
                g.lineWidth = 7;
                g.lineCap = "round";
                g.lineJoin = "round";
                g.beginPath();
                g.moveTo(5, 5);
                g.lineTo(width / 2, height - 5);
                g.lineTo(width - 5, 5);
                g.stroke();
            }
        }
        // The open list in the game's own face: entries as tall as a touch target, the
        // chosen one in the accent colour, on an opaque card.
        // Qt 6.4's qmllint takes the file's ids and the delegate's own properties for unknown
        // names inside the delegate (the pragma that tells it otherwise comes with 6.5): the
        // lines marked below read what QML gives them.
        delegate: ItemDelegate {
            id: entry
            required property int index
            required property var modelData
            width: ListView.view ? ListView.view.width : combo.width // qmllint disable unqualified
            height: Theme.touchMin
            highlighted: combo.highlightedIndex === entry.index // qmllint disable unqualified
            contentItem: Text {
                text: entry.modelData
                font: combo.font // qmllint disable unqualified
                color: entry.index === root.selected ? Theme.accent : Theme.text // qmllint disable unqualified
                verticalAlignment: Text.AlignVCenter
                leftPadding: 20
            }
            background: RoundedBox {
                radius: 14
                color: entry.highlighted || entry.index === root.selected ? Theme.line : "transparent" // qmllint disable unqualified
            }
        }
        popup: Popup {
            y: combo.height + 8
            width: combo.width
            height: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, 1500)
            padding: 8
            transformOrigin: Popup.TopLeft
            // Popups live in the window's overlay, outside the scaled canvas: the list takes the
            // canvas's scale when it opens, so it is drawn in canvas units like everything else;
            // a binding, so that a window resized while the list is open rescales it too.
            // The layout's own scale within the canvas counts too (smaller while the record
            // notice shows).
            onAboutToShow: {
                scale = Qt.binding(() => CanvasScale.windowPixels * (root.scene ? root.scene.layoutScale : 1));
                combo.listShown = true;
            }
            // Kept here rather than in a Connections on combo.popup: reading that property while
            // the box is being built makes the list early, and it then places its entries only
            // when drawn, so a tap on a reopened list before a frame could miss them.
            onAboutToHide: combo.listShown = false
            // Opens and closes at once: the style's grow animation would fight the scale.
            enter: Transition {}
            exit: Transition {}
            contentItem: ListView {
                clip: true
                implicitHeight: contentHeight
                model: combo.delegateModel
                currentIndex: combo.highlightedIndex
                highlightMoveDuration: 0
                // The entries belong to the box's delegate model but sit in this list: destroyed
                // with the scene while the list is closed, each would turn visible in its own
                // destructor (no hidden parent left), and with a screen reader listening Qt 6.4
                // then crashes on the half-gone item. Released here as the dropdown's file goes,
                // they leave the list while they are whole.
                Component.onDestruction: model = null
            }
            background: RoundedBox {
                color: Theme.surface
                borderColor: Theme.line
                borderWidth: 3
                radius: 20
            }
        }
        // Only a key pressed here opens the list: not the release of the Enter that moved on to it.
        property bool opening: false
        // Open from its start to its closing, so keys after a choice go on while it fades out.
        property bool listShown: false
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
        onActivated: (i) => root.choose(i)
    }
    FocusRing { shown: combo.activeFocus }
    onSelectedChanged: combo.currentIndex = root.selected
    onOptionsChanged: combo.currentIndex = root.selected
}
