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
        id: exportButton
        objectName: "exportButton"
        // The focus sits here while the dialog is open, so it comes back here when it closes,
        // however the dialog was opened.
        onPressed: {
            exportButton.forceActiveFocus();
            root.screen.openExport(root.Window.window);
        }
        image: "BTN_SECONDARY"
        x: 60; y: 1760
        width: 960; height: 120
        fontSize: Theme.fontSmall
        text: qsTr("Export play history (CSV)")
    }

    // The save dialog: a name (suggested for the day) and a folder, Save and Cancel; then a
    // question before a file is written over, and what was written or why nothing was.
    Panel {
        id: exportDialog
        objectName: "exportDialog"
        readonly property string step: root.screen.exportStep
        readonly property bool asking: step === "name"
        readonly property bool told: step === "saved" || step === "failed"
        readonly property bool canSave: nameField.text.trim() !== ""
        // While the desktop's own dialog asks, nothing of the game's shows.
        visible: step !== "" && step !== "portal"
        cardHeight: asking ? 880 : 760
        startControl: asking ? "exportNameField" : ""
        escapeControl: asking ? "exportCancelButton" : step === "replace" ? "exportKeepButton" : "exportOkButton"
        onStepChanged: {
            // Read from the step itself: the bindings on it may not have heard yet.
            if (step === "name" && nameField.text === "") {
                nameField.text = root.screen.exportName;
                // The name without its suffix is what a player changes.
                nameField.field.select(0, Math.max(0, nameField.text.lastIndexOf(".")));
            }
            if (step === "")
                nameField.text = "";
            // The step's own controls take the focus (the first of them, or the name).
            KeyFocus.schedule();
        }
        function save() {
            if (canSave)
                root.screen.saveExport(nameField.text);
        }

        NText {
            x: 50; y: 40; width: 820; height: 110
            font.pixelSize: Theme.fontHeading
            font.bold: true
            text: exportDialog.asking ? qsTr("Export play history")
                : exportDialog.step === "replace" ? qsTr("Replace the file?")
                : exportDialog.step === "saved" ? qsTr("Saved") : qsTr("Not saved")
        }

        // Asking for the file.
        NText {
            visible: exportDialog.asking
            x: 50; y: 170; width: 820; height: 56
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontSmall
            color: Theme.muted
            text: qsTr("File name")
        }
        NInput {
            id: nameField
            objectName: "exportNameField"
            visible: exportDialog.asking
            x: 50; y: 230; width: 820; height: 130
            horizontalAlignment: TextInput.AlignLeft
            inputMethodHints: Qt.ImhNoPredictiveText
            maximumLength: 255
            enterMovesOn: false
            onEntered: exportDialog.save()
        }
        NText {
            visible: exportDialog.asking
            x: 50; y: 400; width: 820; height: 56
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontSmall
            color: Theme.muted
            text: qsTr("Folder")
        }
        NDropdown {
            objectName: "exportFolderList"
            visible: exportDialog.asking
            x: 50; y: 460; width: 820; height: 130
            options: root.screen.exportFolders
            selected: root.screen.exportFolderIndex
            onUserSelected: (index) => root.screen.chooseExportFolder(index)
        }
        NButton {
            objectName: "exportCancelButton"
            visible: exportDialog.asking
            onPressed: root.screen.closeExport()
            image: "BTN_SECONDARY"
            x: 50; y: 660; width: 400; height: 150
            text: qsTr("Cancel")
        }
        NButton {
            objectName: "exportSaveButton"
            visible: exportDialog.asking
            enabled: exportDialog.canSave
            opacity: enabled ? 1 : 0.45
            onPressed: exportDialog.save()
            image: "BTN_PRIMARY"
            x: 470; y: 660; width: 400; height: 150
            text: qsTr("Save")
        }

        // The question before a file is written over, and what happened.
        PhraseText {
            objectName: "exportMessage"
            visible: !exportDialog.asking
            x: 50; y: 170; width: 820; height: 330
            color: exportDialog.step === "failed" ? Theme.text : Theme.muted
            font.pixelSize: Theme.fontSmall
            text: root.screen.exportMessage
        }
        NButton {
            objectName: "exportKeepButton"
            visible: exportDialog.step === "replace"
            onPressed: root.screen.keepExport()
            image: "BTN_SECONDARY"
            x: 50; y: 540; width: 400; height: 150
            text: qsTr("Cancel")
        }
        NButton {
            objectName: "exportReplaceButton"
            visible: exportDialog.step === "replace"
            onPressed: root.screen.replaceExport()
            image: "BTN_DANGER"
            x: 470; y: 540; width: 400; height: 150
            text: qsTr("Replace")
        }
        NButton {
            objectName: "exportOkButton"
            visible: exportDialog.told
            onPressed: root.screen.closeExport()
            image: "BTN_PRIMARY"
            x: 140; y: 540; width: 640; height: 150
            text: qsTr("OK")
        }
    }
}
