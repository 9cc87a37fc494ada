import QtQuick
import QtQuick.Controls
import NBack

SceneBase {
    id: root
    objectName: "TotalsScene"
    required property TotalsScreen screen
    keyBackControl: "backButton"

    component Figure: Card {
        property alias caption: cap.text
        property alias figureName: fig.objectName
        property alias figure: fig.text
        width: 960; height: 210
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

    ScreenHeader {
        title: qsTr("Totals")
        onBack: root.screen.back()
    }

    Column {
        x: 60; y: 230
        spacing: 26
        Figure {
            caption: qsTr("Total play time")
            figureName: "totalPlayTimeText"
            figure: root.screen.totalPlayTime
        }
        Figure {
            caption: qsTr("Questions answered")
            figureName: "totalQuestionsText"
            figure: root.screen.totalQuestions
        }
        Figure {
            caption: qsTr("Plays")
            figureName: "playCountText"
            figure: root.screen.playCount
        }
        Figure {
            caption: qsTr("Average per day played")
            figureName: "averagePerDayText"
            figure: root.screen.averagePerDay
        }
    }

    Column {
        x: 60; y: 1210
        spacing: 30
        MenuButton {
            objectName: "rankingButton"
            onPressed: root.screen.openRanking()
            icon: "ICON_RANKING"
            text: qsTr("Ranking")
        }
        MenuButton {
            objectName: "graphButton"
            onPressed: root.screen.openGraph()
            icon: "ICON_GRAPH"
            text: qsTr("Score graph")
        }
        MenuButton {
            objectName: "calendarButton"
            onPressed: root.screen.openCalendar()
            icon: "ICON_CALENDAR"
            text: qsTr("Play calendar")
        }
    }

    NButton {
        objectName: "exportButton"
        onPressed: exportDialog.visible = true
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
        function onAccepted() { root.screen.exportTo(ExportFileDialog.text); }
    }
}
