import QtQuick
import QtQuick.Controls
import "common"

SceneBase {
    id: root
    objectName: "TotalsScene"
    keyBackControl: "backButton"

    component Figure: Rectangle {
        property alias caption: cap.text
        property alias figureName: fig.objectName
        width: 960; height: 210
        radius: Theme.radius
        color: Theme.surface
        border.color: Theme.line
        border.width: 3
        NText {
            id: cap
            x: 40; y: 18
            width: parent.width - 80; height: 60
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontSmall
            color: Theme.muted
        }
        NText {
            id: fig
            x: 40; y: 78
            width: parent.width - 80; height: 116
            horizontalAlignment: Text.AlignRight
            font.pixelSize: Theme.fontTitle
            font.bold: true
        }
    }
    component MenuButton: NButton {
        property alias icon: ic.image
        image: "BTN_SECONDARY"
        width: 960; height: 150
        label.anchors.leftMargin: 150
        NImage {
            id: ic
            x: 30; y: 15
            width: 120; height: 120
        }
    }

    NButton {
        objectName: "backButton"
        handler: "onBack"
        image: "BTN_BACK"
        width: 130; height: 130
        x: Theme.margin; y: 70
    }
    NText {
        x: 220; y: 70
        width: parent.width - 440; height: 130
        text: qsTr("Totals")
        font.pixelSize: Theme.fontTitle
        font.bold: true
    }

    Column {
        x: 60; y: 230
        spacing: 26
        Figure {
            caption: qsTr("Total play time")
            figureName: "totalPlayTimeText"
        }
        Figure {
            caption: qsTr("Questions answered")
            figureName: "totalQuestionsText"
        }
        Figure {
            caption: qsTr("Plays")
            figureName: "playCountText"
        }
        Figure {
            caption: qsTr("Average per day played")
            figureName: "averagePerDayText"
        }
    }

    Column {
        x: 60; y: 1210
        spacing: 30
        MenuButton {
            objectName: "rankingButton"
            handler: "onOpenRanking"
            icon: "ICON_RANKING"
            text: qsTr("Ranking")
        }
        MenuButton {
            objectName: "graphButton"
            handler: "onOpenGraph"
            icon: "ICON_GRAPH"
            text: qsTr("Score graph")
        }
        MenuButton {
            objectName: "calendarButton"
            handler: "onOpenCalendar"
            icon: "ICON_CALENDAR"
            text: qsTr("Play calendar")
        }
    }

    NButton {
        objectName: "exportButton"
        handler: "onExport"
        image: "BTN_SECONDARY"
        x: 60; y: 1760
        width: 960; height: 120
        fontSize: Theme.fontSmall
        text: qsTr("Export play history (CSV)")
    }
    // The window's one save dialog, shown and read through this name.
    QtObject {
        id: exportDialog
        objectName: "exportDialog"
        property bool visible: false
        readonly property string text: ExportFileDialog.text
        readonly property QtObject dialog: ExportFileDialog
        onVisibleChanged: {
            if (visible && !ExportFileDialog.visible) {
                ExportFileDialog.parentWindow = root.Window.window;
                ExportFileDialog.title = qsTr("Export play history");
                ExportFileDialog.acceptLabel = qsTr("Save");
                ExportFileDialog.nameFilters = [qsTr("CSV files (*.csv)")];
                ExportFileDialog.open();
                ExportFileDialog.remember(root.Overlay.overlay);
            } else if (!visible && ExportFileDialog.visible) {
                ExportFileDialog.close();
            }
        }
    }
    Connections {
        target: ExportFileDialog
        function onVisibleChanged() { exportDialog.visible = ExportFileDialog.visible; }
        function onAccepted() { scene.call("onExportChosen"); }
    }
}
