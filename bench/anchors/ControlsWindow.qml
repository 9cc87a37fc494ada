import QtQuick
import QtQuick.Controls.Material

Pane {
    Material.theme: Material.Dark
    Column {
        anchors.centerIn: parent
        spacing: 20
        Label { text: "Anchor"; font.pixelSize: 32 }
        Button { text: "Button" }
    }
}
