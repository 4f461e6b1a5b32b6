// The makeup looks: the five built-in looks and the user's own, the ones the live makeup equals
// marked; saving the live makeup as a look, renaming and deleting the user's looks, and undoing the
// last look applied. A look writes its values once; the sliders stay free afterwards.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ColumnLayout {
    id: section

    required property AppModel model
    required property ViewPreferences preferences

    property bool isOpen: preferences.flag("makeupSectionLooks", true)
    property bool saving: false
    property string newName: ""
    property var renaming: null // {id, name}
    property var deleting: null

    objectName: "makeupLooksSection"
    spacing: 2

    // The built-in looks' names, as catalogue keys.
    function builtInTitle(name) {
        switch (name) {
        case "Естественный":
            return qsTr("Естественный");
        case "Дневной":
            return qsTr("Дневной");
        case "Вечерний":
            return qsTr("Вечерний");
        case "Стрелки":
            return qsTr("Стрелки");
        case "Красные губы":
            return qsTr("Красные губы");
        }
        return name;
    }

    component LookRow: AbstractButton {
        id: row

        property string lookId
        readonly property bool worn: section.model.wornLooks.indexOf(lookId) >= 0

        Layout.fillWidth: true
        padding: 0
        contentItem: Label {
            text: row.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            topPadding: 3
            bottomPadding: 3
            leftPadding: 6
            rightPadding: 6
        }
        background: Rectangle {
            radius: 5
            color: row.worn ? Qt.rgba(section.palette.highlight.r, section.palette.highlight.g, section.palette.highlight.b, 0.25) : "transparent"
        }
        onClicked: section.model.applyLook(lookId)
    }

    AbstractButton {
        objectName: "looksHeader"
        Layout.fillWidth: true
        implicitHeight: 24
        text: qsTr("Образы")
        contentItem: RowLayout {
            spacing: 6
            Label {
                text: section.isOpen ? "▾" : "▸"
                opacity: 0.7
            }
            Label {
                text: qsTr("Образы")
                font.weight: Font.DemiBold
            }
            Item {
                Layout.fillWidth: true
            }
        }
        onClicked: {
            section.isOpen = !section.isOpen;
            section.preferences.setFlag("makeupSectionLooks", section.isOpen);
        }
    }

    ColumnLayout {
        objectName: "looksContent"
        Layout.fillWidth: true
        Layout.topMargin: 4
        visible: section.isOpen
        spacing: 2

        Repeater {
            model: section.model.builtInLooks
            delegate: LookRow {
                required property var modelData
                objectName: "builtInLook_" + modelData.name
                lookId: modelData.id
                text: section.builtInTitle(modelData.name)
            }
        }

        Label {
            objectName: "myLooksCaption"
            visible: section.model.userLooks.length > 0
            Layout.topMargin: 6
            text: qsTr("Мои образы")
            font.pixelSize: 11
            opacity: 0.7
        }

        Repeater {
            model: section.model.userLooks
            delegate: RowLayout {
                id: userRow
                required property var modelData
                required property int index
                objectName: "userLook_" + index
                Layout.fillWidth: true
                spacing: 4

                LookRow {
                    objectName: "userLookRow"
                    lookId: userRow.modelData.id
                    text: userRow.modelData.name

                    TapHandler {
                        acceptedButtons: Qt.RightButton
                        onTapped: lookMenu.popup()
                    }
                    // The menu from the keyboard, under the row.
                    Keys.onPressed: event => {
                        if (event.key !== Qt.Key_Menu && !(event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)))
                            return;
                        event.accepted = true;
                        lookMenu.popup(userRow, 0, userRow.height);
                    }
                    Menu {
                        id: lookMenu
                        objectName: "lookMenu"
                        MenuItem {
                            objectName: "renameLookItem"
                            text: qsTr("Переименовать…")
                            onTriggered: {
                                section.newName = userRow.modelData.name;
                                section.renaming = userRow.modelData;
                            }
                        }
                        MenuItem {
                            objectName: "deleteLookItem"
                            text: qsTr("Удалить…")
                            palette.windowText: "#ff453a"
                            onTriggered: section.deleting = userRow.modelData
                        }
                    }
                }
                ToolButton {
                    objectName: "trashButton"
                    contentItem: SymbolGlyph {
                        name: "trash"
                        color: section.palette.placeholderText
                    }
                    ToolTip.text: qsTr("Удалить образ")
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    onClicked: section.deleting = userRow.modelData
                }
            }
        }

        RowLayout {
            Layout.topMargin: 6
            spacing: 6

            Button {
                objectName: "saveLookButton"
                text: qsTr("Сохранить как образ…")
                font.pixelSize: 11
                onClicked: {
                    section.newName = "";
                    section.saving = true;
                }
            }
            Button {
                objectName: "undoLookButton"
                visible: section.model.hasLookBefore
                text: qsTr("Отменить")
                font.pixelSize: 11
                ToolTip.text: qsTr("Вернуть значения, которые были до образа")
                ToolTip.visible: hovered
                ToolTip.delay: 600
                onClicked: section.model.undoLook()
            }
        }

        Label {
            Layout.fillWidth: true
            text: qsTr("Образ один раз записывает значения в ползунки ниже, дальше всё можно править.")
            font.pixelSize: 11
            opacity: 0.7
            wrapMode: Text.Wrap
        }
    }

    onSavingChanged: saving ? saveSheet.open() : saveSheet.close()
    onRenamingChanged: {
        if (renaming) {
            renameSheet.name = newName;
            renameSheet.open();
        } else {
            renameSheet.close();
        }
    }
    onDeletingChanged: deleting ? deleteAlert.open() : deleteAlert.close()

    NameSheet {
        id: saveSheet
        objectName: "saveLookSheet"
        title: qsTr("Сохранить как образ")
        name: section.newName
        onNameChanged: section.newName = name
        onSave: section.model.saveLookNamed(section.newName)
        onClosed: section.saving = false
    }

    NameSheet {
        id: renameSheet
        objectName: "renameLookSheet"
        title: qsTr("Переименовать образ")
        onNameChanged: section.newName = name
        onSave: section.model.renameLook(section.renaming.id, section.newName)
        onClosed: section.renaming = null
    }

    Dialog {
        id: deleteAlert

        objectName: "deleteLookAlert"
        title: qsTr("Удалить образ «%1»?").arg(section.deleting ? section.deleting.name : "")
        modal: true
        anchors.centerIn: Overlay.overlay
        width: 320
        closePolicy: Popup.CloseOnEscape
        onClosed: section.deleting = null

        header: Label {
            objectName: "deleteLookAlertTitle"
            text: deleteAlert.title
            textFormat: Text.PlainText
            font.bold: true
            wrapMode: Text.Wrap
            padding: 12
        }

        footer: Item {
            implicitHeight: buttons.implicitHeight + 12

            RowLayout {
                id: buttons
                anchors.right: parent.right
                anchors.rightMargin: 12
                spacing: 8

                Button {
                    objectName: "confirmDeleteLookButton"
                    text: qsTr("Удалить")
                    palette.buttonText: "#ff453a"
                    onClicked: {
                        const look = section.deleting;
                        if (look)
                            section.model.deleteLookWithID(look.id);
                        deleteAlert.close();
                    }
                }
                Button {
                    objectName: "cancelDeleteLookButton"
                    text: qsTr("Отмена")
                    onClicked: deleteAlert.close()
                }
            }
        }
    }
}
