// The right-hand column of the main window: every feature that is not a correction slider, on five
// tabs, with the model's current error sentence over the foot of the tab area. It keeps nothing of its
// own but the chosen tab, which lives in the shared view preferences, and the state of the styles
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

            // Each title gets its own width and the room left over is shared out evenly: a long
            // title ("Maquillage") takes what a short one ("Cadre") does not need. Only when the
            // five do not fit together do they shrink, all alike.
            readonly property var titleWidths: sidebar.preferences.sidebarTabs.map(t => Math.ceil(tabFont.advanceWidth(t.title)) + 2 * tabPicker.titlePadding)
            readonly property real titlesWidth: titleWidths.reduce((sum, width) => sum + width, 0)
            // From the sidebar's fixed width and the picker's margins, not from the picker's own
            // width, which follows the buttons'.
            readonly property real tabsWidth: sidebar.width - 24 - tabPicker.leftPadding - tabPicker.rightPadding - tabPicker.spacing * (titleWidths.length - 1)
            readonly property real titlePadding: 3

            FontMetrics {
                id: tabFont
                font: tabPicker.font
            }

            Repeater {
                model: sidebar.preferences.sidebarTabs

                delegate: TabButton {
                    id: tabButton
                    required property var modelData
                    required property int index
                    objectName: "tab_" + modelData.id
                    // Whole pixels, so that neighbours meet rather than overlap.
                    width: Math.floor(tabPicker.titlesWidth <= tabPicker.tabsWidth
                        ? tabPicker.titleWidths[index] + (tabPicker.tabsWidth - tabPicker.titlesWidth) / tabPicker.titleWidths.length
                        : tabPicker.titleWidths[index] * tabPicker.tabsWidth / tabPicker.titlesWidth)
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
            contentHeight: tabContent.implicitHeight + 32 + (errorCard.visible ? errorCard.height + 8 : 0)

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

    // The model's error sentence lies over the foot of the tab area instead of pushing the tab down
    // under the pointer; the tab gets as much more room to scroll, so nothing stays hidden under it.
    // It goes when the model clears or replaces it, or when the user closes it.
    Rectangle {
        id: errorCard
        objectName: "errorCard"
        x: 8
        y: parent.height - height - 8
        z: 1
        width: parent.width - 16
        height: errorRow.implicitHeight + 16
        visible: sidebar.model.errorMessage.length > 0
        radius: 6
        color: sidebar.palette.alternateBase
        border.color: Qt.rgba(1, 0.27, 0.23, 0.6)

        // Presses meant for the card do not reach the controls under it.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }

        RowLayout {
            id: errorRow
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 4
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            spacing: 4

            Label {
                objectName: "errorLine"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                text: sidebar.model.errorMessage
                // Sentences carry file and style names: shown as typed, never as markup.
                textFormat: Text.PlainText
                color: "#ff453a"
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
            }

            ToolButton {
                objectName: "dismissErrorButton"
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                flat: true
                padding: 0
                contentItem: SymbolGlyph {
                    name: "xmark"
                    color: sidebar.palette.windowText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                readonly property string helpText: qsTr("Скрыть сообщение")
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: helpText
                Accessible.name: helpText
                onClicked: sidebar.model.dismissErrorMessage()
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
