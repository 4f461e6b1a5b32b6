// The modal sheet in which the user types a name. It knows nothing of what is named: `save` means
// whatever the caller makes of it, and the caller reads its own text, which the sheet edits
// through `name` and never trims.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

Popup {
    id: sheet

    property string title
    property string name

    // Only for a name that keeps something after trimming spaces and tabs; the sheet then closes.
    signal save

    function trySave() {
        if (!ViewMath.isSavableName(sheet.name))
            return;
        sheet.save();
        sheet.close();
    }

    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    padding: 20
    closePolicy: Popup.CloseOnEscape

    ColumnLayout {
        spacing: 14

        Label {
            text: sheet.title
            font.bold: true
            font.pixelSize: 15
        }

        TextField {
            id: field
            objectName: "nameField"
            Layout.preferredWidth: 280
            placeholderText: qsTr("Название")
            text: sheet.name
            focus: true
            onTextEdited: sheet.name = text
            onAccepted: sheet.trySave()
        }

        RowLayout {
            Layout.fillWidth: true

            Item {
                Layout.fillWidth: true
            }

            Button {
                objectName: "cancelButton"
                text: qsTr("Отмена")
                onClicked: sheet.close()
            }

            Button {
                objectName: "saveButton"
                text: qsTr("Сохранить")
                highlighted: true
                enabled: ViewMath.isSavableName(sheet.name)
                onClicked: sheet.trySave()
            }
        }
    }
}
