import QtQuick

// A modal panel: a dimmed full-canvas background that swallows taps, with a card on it.
// The card is the background's first child and holds the panel's own children in order.
// While it shows, the keys reach only its controls; Escape presses escapeControl (by
// objectName; the only control when there is one), which also takes the focus when it opens,
// unless startControl names another.
Rectangle {
    id: bg
    default property alias content: card.data
    property alias card: card
    property bool modal: true
    property string escapeControl: ""
    property string startControl: ""
    property int cardWidth: 920
    property int cardHeight: 900
    // Shown by its director; hidden from the start, its pictures wait until the screen is up.
    visible: false
    anchors.fill: parent
    // The dim reaches over the bars beside the canvas too, as the fade's curtain does.
    anchors.margins: -4000
    color: Theme.dim
    z: 50
    onVisibleChanged: KeyFocus.schedule()

    Card {
        id: card
        width: bg.cardWidth
        height: bg.cardHeight
        anchors.centerIn: parent
    }
    MouseArea {
        anchors.fill: parent
        z: -1
    }
}
