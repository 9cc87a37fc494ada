pragma Singleton
import QtQuick
import QtQuick.Dialogs

// The export's save dialog, one for the window. Qt Quick Dialogs parent the dialog a
// FileDialog makes to the window and keep it until the window goes, so one declared in the
// totals screen was made again at every visit and kept. The totals screen gives it its
// window, its texts in the screen's language, and hears its answer.
FileDialog {
    id: dialog
    // The chosen file as a local path, read by the director.
    readonly property string text: decodeURIComponent(String(selectedFile).replace(/^file:\/\//, ""))
    fileMode: FileDialog.SaveFile
    defaultSuffix: "csv"

    // The items of the shown dialog (found in the window's overlay when it opens).
    property var shownItems: []
    function remember(overlay) {
        for (let i = 0; i < overlay.children.length; ++i)
            if (shownItems.indexOf(overlay.children[i]) < 0) shownItems.push(overlay.children[i]);
    }
    // Qt 6.4 hides a button box's list as the box goes, then destroys its buttons: each turns
    // visible in its own destructor, and with a screen reader listening that crashes. Hidden
    // here first, one by one, no item can turn visible while the window is taken down.
    function hideForGood(item) {
        for (let i = 0; i < item.children.length; ++i) hideForGood(item.children[i]);
        item.visible = false;
    }
    property Connections quitting: Connections {
        target: Qt.application
        function onAboutToQuit() {
            for (const item of dialog.shownItems) dialog.hideForGood(item);
        }
    }
}
