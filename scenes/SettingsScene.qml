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
        text: scene.japanese ? "設定" : "Settings"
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
                title: scene.japanese ? "サウンド" : "Sound"
                detail: scene.japanese ? "効果音と音の出題（オフでは音モード不可）" : "Effects and sound questions (off: no sound mode)"
            }
            Rectangle { width: 1080 - 2 * Theme.margin - 80; height: 2; color: Theme.line }
            SwitchRow {
                buttonName: "comboPopupButton"; handler: "onToggleComboPopup"
                title: scene.japanese ? "コンボ表示" : "Combo popup"
                detail: scene.japanese ? "プレイ中に連続正解数を表示" : "Show runs of correct answers while playing"
            }
            Rectangle { width: 1080 - 2 * Theme.margin - 80; height: 2; color: Theme.line }
            SwitchRow {
                buttonName: "okCounterButton"; handler: "onToggleOkCounter"
                title: scene.japanese ? "正解数表示" : "OK counter"
                detail: scene.japanese ? "プレイ中に正解数を表示" : "Show the correct answers while playing"
            }
            Rectangle { width: 1080 - 2 * Theme.margin - 80; height: 2; color: Theme.line }
            SwitchRow {
                buttonName: "questionCounterButton"; handler: "onToggleQuestionCounter"
                title: scene.japanese ? "問題数表示" : "Question counter"
                detail: scene.japanese ? "プレイ中に何問目かを表示" : "Show the question number while playing"
            }
        }
    }

    NText {
        x: Theme.margin; y: 1400; width: 1080 - 2 * Theme.margin; height: 60
        color: Theme.muted
        font.pixelSize: Theme.fontSmall
        text: scene.japanese ? "記録" : "Records"
    }
    NButton {
        objectName: "deleteAllButton"
        handler: "onDeleteAll"
        image: "BTN_DANGER"
        width: 640
        x: (1080 - width) / 2; y: 1480
        text: scene.japanese ? "全ての記録を削除" : "Delete all records"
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
            text: scene.japanese ? "全ての記録を削除しますか？" : "Delete all records?"
        }
        PhraseText {
            x: 50; y: 190; width: 820; height: 240
            color: Theme.muted
            text: scene.japanese
                  ? "プレイ履歴、クリアしたレベル、解放したNが初期状態に戻ります。元に戻せません。"
                  : "Your play history, cleared levels and unlocked N values go back to the start. This cannot be undone."
        }
        NButton {
            objectName: "deleteOkButton"
            handler: "onConfirmDelete"
            image: "BTN_DANGER"
            x: 140; y: 640; width: 640
            text: scene.japanese ? "削除する" : "Delete"
        }
        NButton {
            objectName: "cancelDeleteButton"
            handler: "onCancelDelete"
            image: "BTN_SECONDARY"
            x: 140; y: 470; width: 640; height: 140
            text: scene.japanese ? "キャンセル" : "Cancel"
        }
    }

    Panel {
        objectName: "deletedPanel"
        visible: false
        cardHeight: 520
        NText {
            x: 50; y: 70; width: 820; height: 200
            font.pixelSize: Theme.fontHeading
            text: scene.japanese ? "全ての記録を削除しました" : "All records were deleted"
        }
        NButton {
            objectName: "deletedOkButton"
            handler: "onCloseDeletedNotice"
            image: "BTN_PRIMARY"
            x: 140; y: 320; width: 640
            text: "OK"
        }
    }
}
