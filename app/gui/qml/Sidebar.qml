// The right-hand column of the main window: every feature that is not a correction slider, on five
// tabs, with the model's current error sentence under the tab picker. It keeps nothing of its own
// but the chosen tab, which lives in the shared view preferences, and the state of the styles
// tab's two dialogs.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

Item {
    id: sidebar

    required property AppModel model
    // Shared with the main window, which switches the tab too.
    required property ViewPreferences preferences

    // The styles tab asks for a rename by setting `newName` to the style's name and then
    // `renaming` to the style, and for a deletion by setting `deleting`. A style is the styles
    // tab's entry for it; the dialogs read only its `name` and hand it back to the model.
    property var renaming: null
    property var deleting: null
    property string newName: ""

    // The settings button: the application opens its settings window.
    signal settingsRequested

    // An item of the tab area to scroll into view on the next frame, once the layouts have placed it.
    property Item revealing: null

    // Scrolls the tab area to show `item`: the control that takes the keyboard focus, or what a tab
    // points the user to (a style just imported).
    function reveal(item) {
        sidebar.revealing = item;
        if (sidebar.Window.window)
            sidebar.Window.window.update();
    }

    function isInTabArea(item) {
        for (let p = item; p; p = p.parent) {
            if (p === tabContent)
                return true;
        }
        return false;
    }

    Connections {
        target: sidebar.Window.window

        function onActiveFocusItemChanged() {
            const item = sidebar.Window.window.activeFocusItem;
            if (item && sidebar.isInTabArea(item))
                sidebar.reveal(item);
        }

        function onAfterAnimating() {
            const item = sidebar.revealing;
            if (!item)
                return;
            sidebar.revealing = null;
            if (!sidebar.isInTabArea(item))
                return;
            const flick = tabArea.contentItem;
            const top = item.mapToItem(flick.contentItem, 0, 0).y;
            flick.contentY = ViewMath.revealedOffset(flick.contentY, flick.height, top, item.height, flick.contentHeight, 12);
        }
    }

    implicitWidth: 270

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.topMargin: 8

            Item {
                Layout.fillWidth: true
            }

            ToolButton {
                objectName: "settingsButton"
                text: "\u2699"
                flat: true
                palette.buttonText: sidebar.palette.placeholderText
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Настройки")
                Accessible.name: qsTr("Настройки")
                onClicked: sidebar.settingsRequested()
            }
        }

        TabBar {
            id: tabPicker
            objectName: "tabPicker"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 6
            Layout.bottomMargin: 10
            Accessible.name: qsTr("Раздел")
            font.pixelSize: 11

            Repeater {
                model: sidebar.preferences.sidebarTabs

                delegate: TabButton {
                    id: tabButton
                    required property var modelData
                    objectName: "tab_" + modelData.id
                    // Five titles share 246 points: the longest fits only with narrow padding, and
                    // a long translation shrinks its letters a little rather than losing its end.
                    leftPadding: 1
                    rightPadding: 1
                    text: modelData.title
                    contentItem: Text {
                        text: tabButton.text
                        font: tabButton.font
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 8
                        color: tabButton.palette.buttonText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: sidebar.preferences.sidebarTab = modelData.id
                }
            }
        }

        // The picker follows the preference whoever changes it.
        Binding {
            target: tabPicker
            property: "currentIndex"
            value: sidebar.preferences.sidebarTabs.findIndex(t => t.id === sidebar.preferences.sidebarTab)
        }

        // Never cleared here: it goes when the model clears or replaces the message.
        Label {
            objectName: "errorLine"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            visible: text.length > 0
            text: sidebar.model.errorMessage
            // Sentences carry file and style names: shown as typed, never as markup.
            textFormat: Text.PlainText
            color: "#ff453a"
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
        }

        Rectangle {
            objectName: "divider"
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: sidebar.palette.mid
        }

        ScrollView {
            id: tabArea
            objectName: "tabArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            ScrollBar.vertical.policy: ScrollBar.AsNeeded
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
            contentWidth: availableWidth
            contentHeight: tabContent.implicitHeight + 32

            // Switching tabs rebuilds the tab area, which opens at its top rather than where the
            // previous tab was scrolled to.
            Loader {
                id: tabContent
                objectName: "tabContent"
                x: 16
                y: 16
                width: tabArea.availableWidth - 32
                onLoaded: tabArea.contentItem.contentY = 0
                sourceComponent: {
                    switch (sidebar.preferences.sidebarTab) {
                    case "face":
                        return faceTab;
                    case "makeup":
                        return makeupTab;
                    case "cinema":
                        return cinemaTab;
                    case "styles":
                        return stylesTab;
                    default:
                        return frameTab;
                    }
                }
            }
        }
    }

    // Where an export wrote, over the foot of the tab area so that nothing moves for it; it goes
    // after a while or when clicked.
    Rectangle {
        id: exportNote

        objectName: "exportNote"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        height: exportText.implicitHeight + 16
        radius: 6
        color: sidebar.palette.alternateBase
        border.color: sidebar.palette.mid
        visible: false

        Label {
            id: exportText

            objectName: "exportNoteText"
            anchors.fill: parent
            anchors.margins: 8
            text: sidebar.model.exportMessage
            textFormat: Text.PlainText
            // A path breaks anywhere rather than running out of the note.
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            font.pixelSize: 11
        }

        TapHandler {
            onTapped: exportNote.visible = false
        }

        Timer {
            id: exportNoteTimer

            interval: 8000
            onTriggered: exportNote.visible = false
        }

        Connections {
            target: sidebar.model

            function onExportMessageChanged() {
                exportNote.visible = true;
                exportNoteTimer.restart();
            }
        }
    }

    Component {
        id: frameTab

        FrameTab {
            model: sidebar.model
        }
    }

    Component {
        id: faceTab

        FaceTab {
            model: sidebar.model
        }
    }

    Component {
        id: makeupTab

        MakeupTab {
            model: sidebar.model
            preferences: sidebar.preferences
        }
    }

    Component {
        id: cinemaTab

        CinemaSection {
            model: sidebar.model
        }
    }

    Component {
        id: stylesTab

        StylesTab {
            model: sidebar.model
            shell: sidebar
        }
    }

    // Each dialog is shown exactly while its field holds a style; closing it in any way clears it.
    onRenamingChanged: {
        if (sidebar.renaming) {
            renameSheet.name = sidebar.newName;
            renameSheet.open();
        } else {
            renameSheet.close();
        }
    }
    onDeletingChanged: sidebar.deleting ? deleteAlert.open() : deleteAlert.close()

    NameSheet {
        id: renameSheet

        objectName: "renameSheet"
        title: qsTr("Переименовать стиль")
        onNameChanged: sidebar.newName = name
        onSave: sidebar.model.renameStyle(sidebar.renaming, sidebar.newName)
        onClosed: sidebar.renaming = null
    }

    Dialog {
        id: deleteAlert

        objectName: "deleteAlert"
        title: qsTr("Удалить стиль «%1»?").arg(sidebar.deleting ? sidebar.deleting.name : "")
        modal: true
        anchors.centerIn: Overlay.overlay
        width: 320
        closePolicy: Popup.CloseOnEscape
        onClosed: sidebar.deleting = null

        // The style's name as typed, never as markup.
        header: Label {
            objectName: "deleteAlertTitle"
            text: deleteAlert.title
            textFormat: Text.PlainText
            font.bold: true
            wrapMode: Text.Wrap
            padding: 12
            bottomPadding: 0
        }

        Label {
            width: parent.width
            text: qsTr("Файл стиля переместится в Корзину, оттуда его можно вернуть.")
            wrapMode: Text.Wrap
        }

        // In this order, whatever the platform's usual order of dialog buttons.
        footer: Item {
            implicitHeight: buttons.implicitHeight + 12

            RowLayout {
                id: buttons

                anchors.right: parent.right
                anchors.rightMargin: 12
                spacing: 8

                Button {
                    objectName: "deleteStyleButton"
                    text: qsTr("Удалить")
                    palette.buttonText: "#ff453a"
                    onClicked: {
                        const style = sidebar.deleting;
                        if (style)
                            sidebar.model.deleteStyle(style);
                        deleteAlert.close();
                    }
                }

                Button {
                    objectName: "cancelDeleteButton"
                    text: qsTr("Отмена")
                    onClicked: deleteAlert.close()
                }
            }
        }
    }
}
