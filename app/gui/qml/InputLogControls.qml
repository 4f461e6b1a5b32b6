// How a Log-encoded network picture is developed: the camera's Log profile, the input LUT that
// takes it to Rec.709 and that LUT's output gamma. All state is the application model's.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ColumnLayout {
    id: panel

    required property AppModel model
    // The open panel; tests put their own in place.
    property var panels: FilePanels

    objectName: "inputLogControls"
    spacing: 8

    Component.onCompleted: model.refreshInputLUTChoices()

    Label {
        text: qsTr("Проявка Log")
        font.bold: true
    }

    RowLayout {
        Layout.fillWidth: true
        Label {
            text: qsTr("Профиль Log")
        }
        ComboBox {
            objectName: "inputLogProfilePicker"
            Layout.fillWidth: true
            model: panel.model.inputLogProfiles
            textRole: "text"
            valueRole: "value"
            currentIndex: indexOfValue(panel.model.inputLogProfile)
            onActivated: panel.model.setInputLogProfile(currentValue)
        }
    }

    Label {
        objectName: "inputLUTTitle"
        Layout.fillWidth: true
        visible: panel.model.inputLogProfile !== "custom" && panel.model.inputLUTFile.length > 0
        text: panel.model.inputLUTTitle
        font.pixelSize: 11
        wrapMode: Text.Wrap
    }

    RowLayout {
        Layout.fillWidth: true
        visible: panel.model.inputLogProfile === "custom"
        Label {
            text: qsTr("Входной LUT")
        }
        ComboBox {
            objectName: "inputLUTPicker"
            Layout.fillWidth: true
            model: [{ value: "", text: qsTr("Без входного LUT") }].concat(panel.model.inputLUTChoices)
            textRole: "text"
            valueRole: "value"
            currentIndex: indexOfValue(panel.model.inputLUTFile)
            onActivated: panel.model.setInputLUT(currentValue)
        }
    }

    Label {
        objectName: "inputLUTNotice"
        Layout.fillWidth: true
        visible: panel.model.inputLUTNotice.length > 0
        text: panel.model.inputLUTNotice
        font.pixelSize: 11
        color: "orange"
        wrapMode: Text.Wrap
    }

    RowLayout {
        Layout.fillWidth: true
        visible: panel.model.inputLUTFile.length > 0
        Label {
            text: qsTr("Выход LUT")
        }
        ComboBox {
            objectName: "inputLUTGammaPicker"
            Layout.fillWidth: true
            model: [{ value: 2.4, text: qsTr("Rec.709 · 2.4") }, { value: 0, text: qsTr("sRGB") }]
            textRole: "text"
            valueRole: "value"
            currentIndex: panel.model.inputLUTGamma === 0 ? 1 : 0
            onActivated: panel.model.setInputLUT(panel.model.inputLUTFile, currentValue)
        }
    }

    Label {
        objectName: "inputLogGuidance"
        Layout.fillWidth: true
        text: panel.model.inputLogGuidance
        font.pixelSize: 11
        color: panel.palette.placeholderText
        wrapMode: Text.Wrap
    }

    RowLayout {
        Layout.fillWidth: true
        Label {
            objectName: "inputLogOfficialLink"
            visible: panel.model.inputLogOfficialSource.length > 0
            text: "<a href=\"" + panel.model.inputLogOfficialSource + "\">" + qsTr("Официальный источник") + "</a>"
            font.pixelSize: 11
            linkColor: panel.palette.highlight
            onLinkActivated: link => Qt.openUrlExternally(link)
        }
        Label {
            objectName: "inputLogPackLink"
            visible: panel.model.inputLogLUTPack.length > 0
            text: "<a href=\"" + panel.model.inputLogLUTPack + "\">" + qsTr("Скачать пакет LUT") + "</a>"
            font.pixelSize: 11
            linkColor: panel.palette.highlight
            onLinkActivated: link => Qt.openUrlExternally(link)
        }
    }

    // The desktop's panels show no message of their own: the profile's guidance stands above.
    Button {
        objectName: "importInputLUTButton"
        text: qsTr("Импорт входного LUT…")
        onClicked: {
            const file = panel.panels.openFile(qsTr("Импорт входного LUT"), [qsTr("LUT (*.cube)")]);
            if (file)
                panel.model.importInputLUT(file);
        }
    }

    // Only a LUT from the folder moves: the built-in looks belong to the look.
    Button {
        objectName: "useLookLUTButton"
        visible: panel.model.lutFile.length > 0 && panel.model.protectedLUTTitle.length === 0
        text: qsTr("Использовать LUT стиля")
        onClicked: panel.model.useLookLUTAsInput()
    }

    Label {
        Layout.fillWidth: true
        text: qsTr("Проявка применяется до цветокоррекции и сохраняется отдельно от стиля. Выберите тот же Log и цветовой охват, что у источника. Для готового Rec.709 используйте источник «Blackmagic Camera — Rec.709».")
        font.pixelSize: 11
        color: panel.palette.placeholderText
        wrapMode: Text.Wrap
    }
}
