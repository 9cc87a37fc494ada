import QtQuick
import NBack

SceneBase {
    id: root
    objectName: "SettingsScene"
    required property SettingsScreen screen

    // One switch: its face shows whether it is on; a press asks for the flip.
    component SwitchRow: Item {
        id: row
        property alias title: titleText.text
        property alias detail: detailText.text
        property alias buttonName: switchButton.objectName
        property bool on: true
        signal toggled()
        width: 1080 - 2 * Theme.margin - 80
        height: 230
        NText {
            id: titleText
            x: 0; y: 40; width: parent.width - 300; height: 70
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontBody
            font.bold: true
        }
        NText {
            id: detailText
            x: 0; y: 122; width: parent.width - 300; height: 60
            horizontalAlignment: Text.AlignLeft
            color: Theme.muted
            font.pixelSize: Theme.fontTiny
        }
        NButton {
            id: switchButton
            image: row.on ? "on_btn" : "off_btn"
            onPressed: row.toggled()
            width: 260; height: 130
            x: parent.width - width
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    ScreenHeader {
        title: qsTr("Settings")
        onBack: root.screen.back()
    }
    keyBackControl: "backButton"

    Card {
        x: Theme.margin; y: 260; width: 1080 - 2 * Theme.margin; height: 40 + 4 * 230 + 3 * 2 + 40
        Column {
            x: 40; y: 40
            SwitchRow {
                buttonName: "soundButton"
                on: root.screen.soundOn
                onToggled: root.screen.toggleSound()
                title: qsTr("Sound")
                detail: qsTr("Effects and sound questions (off: no sound mode)")
            }
            Divider { width: 1080 - 2 * Theme.margin - 80 }
            SwitchRow {
                buttonName: "comboPopupButton"
                on: root.screen.comboPopupOn
                onToggled: root.screen.toggleComboPopup()
                title: qsTr("Combo popup")
                detail: qsTr("Show runs of correct answers while playing")
            }
            Divider { width: 1080 - 2 * Theme.margin - 80 }
            SwitchRow {
                buttonName: "okCounterButton"
                on: root.screen.okCounterOn
                onToggled: root.screen.toggleOkCounter()
                title: qsTr("OK counter")
                detail: qsTr("Show the correct answers while playing")
            }
            Divider { width: 1080 - 2 * Theme.margin - 80 }
            SwitchRow {
                buttonName: "questionCounterButton"
                on: root.screen.questionCounterOn
                onToggled: root.screen.toggleQuestionCounter()
                title: qsTr("Question counter")
                detail: qsTr("Show the question number while playing")
            }
        }
    }

    NText {
        x: Theme.margin; y: 1400; width: 1080 - 2 * Theme.margin; height: 60
        color: Theme.muted
        font.pixelSize: Theme.fontSmall
        text: qsTr("Records")
    }
    NButton {
        objectName: "deleteAllButton"
        onPressed: root.screen.showDeleteConfirm()
        image: "BTN_DANGER"
        width: 640
        x: (1080 - width) / 2; y: 1480
        text: qsTr("Delete all records")
    }

    Panel {
        objectName: "deleteConfirmPanel"
        escapeControl: "cancelDeleteButton"
        visible: root.screen.deleteConfirmShown
        cardHeight: 820
        NText {
            x: 50; y: 60; width: 820; height: 110
            font.pixelSize: Theme.fontHeading
            font.bold: true
            text: qsTr("Delete all records?")
        }
        PhraseText {
            x: 50; y: 190; width: 820; height: 240
            color: Theme.muted
            text: qsTr("Your play history, cleared levels and unlocked N values go back to the start. This cannot be undone.")
        }
        NButton {
            objectName: "deleteOkButton"
            onPressed: root.screen.deleteAll()
            image: "BTN_DANGER"
            x: 140; y: 640; width: 640
            text: qsTr("Delete")
        }
        NButton {
            objectName: "cancelDeleteButton"
            onPressed: root.screen.cancelDelete()
            image: "BTN_SECONDARY"
            x: 140; y: 470; width: 640; height: 140
            text: qsTr("Cancel")
        }
    }

    Panel {
        objectName: "deletedPanel"
        visible: root.screen.deletedShown
        cardHeight: 520
        NText {
            x: 50; y: 70; width: 820; height: 200
            font.pixelSize: Theme.fontHeading
            text: qsTr("All records were deleted")
        }
        NButton {
            objectName: "deletedOkButton"
            onPressed: root.screen.closeDeletedNotice()
            image: "BTN_PRIMARY"
            x: 140; y: 320; width: 640
            text: qsTr("OK")
        }
    }
}
