import QtQuick
import NBack

SceneBase {
    objectName: "SettingsScene"

    component SwitchRow: Item {
        property alias title: titleText.text
        property alias detail: detailText.text
        property alias buttonName: switchButton.objectName
        property alias handler: switchButton.handler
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
            image: "on_btn"
            width: 260; height: 130
            x: parent.width - width
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    NButton {
        objectName: "backButton"
        handler: "onBack"
        image: "BTN_BACK"
        x: Theme.margin; y: 70; width: 130; height: 130
    }
    keyBackControl: "backButton"
    NText {
        x: 220; y: 70; width: 640; height: 130
        text: qsTr("Settings")
        font.pixelSize: Theme.fontTitle
        font.bold: true
    }

    Rectangle {
        x: Theme.margin; y: 260; width: 1080 - 2 * Theme.margin; height: 40 + 4 * 230 + 3 * 2 + 40
        radius: Theme.radius
        color: Theme.surface
        border.color: Theme.line
        border.width: 3
        Column {
            x: 40; y: 40
            SwitchRow {
                buttonName: "soundButton"; handler: "onToggleSound"
                title: qsTr("Sound")
                detail: qsTr("Effects and sound questions (off: no sound mode)")
            }
            Rectangle { width: 1080 - 2 * Theme.margin - 80; height: 2; color: Theme.line }
            SwitchRow {
                buttonName: "comboPopupButton"; handler: "onToggleComboPopup"
                title: qsTr("Combo popup")
                detail: qsTr("Show runs of correct answers while playing")
            }
            Rectangle { width: 1080 - 2 * Theme.margin - 80; height: 2; color: Theme.line }
            SwitchRow {
                buttonName: "okCounterButton"; handler: "onToggleOkCounter"
                title: qsTr("OK counter")
                detail: qsTr("Show the correct answers while playing")
            }
            Rectangle { width: 1080 - 2 * Theme.margin - 80; height: 2; color: Theme.line }
            SwitchRow {
                buttonName: "questionCounterButton"; handler: "onToggleQuestionCounter"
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
        handler: "onDeleteAll"
        image: "BTN_DANGER"
        width: 640
        x: (1080 - width) / 2; y: 1480
        text: qsTr("Delete all records")
    }

    Panel {
        objectName: "deleteConfirmPanel"
        escapeControl: "cancelDeleteButton"
        visible: false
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
            handler: "onConfirmDelete"
            image: "BTN_DANGER"
            x: 140; y: 640; width: 640
            text: qsTr("Delete")
        }
        NButton {
            objectName: "cancelDeleteButton"
            handler: "onCancelDelete"
            image: "BTN_SECONDARY"
            x: 140; y: 470; width: 640; height: 140
            text: qsTr("Cancel")
        }
    }

    Panel {
        objectName: "deletedPanel"
        visible: false
        cardHeight: 520
        NText {
            x: 50; y: 70; width: 820; height: 200
            font.pixelSize: Theme.fontHeading
            text: qsTr("All records were deleted")
        }
        NButton {
            objectName: "deletedOkButton"
            handler: "onCloseDeletedNotice"
            image: "BTN_PRIMARY"
            x: 140; y: 320; width: 640
            text: qsTr("OK")
        }
    }
}
