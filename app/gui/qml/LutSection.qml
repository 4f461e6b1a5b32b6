// The creative LUT of the look on the styles tab: the LUT in use with a button that removes it, its
// strength, the engine's notice when it failed to load, and baking the look into a .cube file. The
// section keeps no state; the styles tab runs the export's save panel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ColumnLayout {
    id: section

    required property AppModel model
    property var panels: FilePanels

    readonly property bool hasLUT: section.model.lutFile.length > 0
    readonly property bool hasNotice: section.model.lutNotice.length > 0
    // The network camera's Log input may already run this file as its input LUT.
    readonly property bool appliedAtInput: section.hasLUT && section.model.selectedCameraID === "blackmagic-camera-srt" && section.model.inputLUTFile === section.model.lutFile
    readonly property color secondary: section.palette.placeholderText

    signal exportRequested

    function importLUT() {
        const file = section.panels.openFile(qsTr("Импорт LUT"), [qsTr("LUT (*.cube)")]);
        if (file)
            section.model.importLUT(file);
    }

    objectName: "lutSection"
    spacing: 6

    RowLayout {
        Layout.fillWidth: true

        Label {
            text: qsTr("LUT")
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }

        Item {
            Layout.fillWidth: true
        }

        Button {
            objectName: "importLUTButton"
            flat: true
            padding: 0
            palette.buttonText: section.palette.highlight
            text: qsTr("Импорт LUT…")
            onClicked: section.importLUT()
        }
    }

    RowLayout {
        objectName: "lutRow"
        Layout.fillWidth: true
        visible: section.hasLUT
        spacing: 6

        SymbolGlyph {
            name: "cube"
            color: section.secondary
        }

        Label {
            objectName: "lutTitle"
            Layout.fillWidth: true
            text: section.model.lutTitle
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1

            // The LUT an import just set, until a style is applied or the next import: highlighted
            // like a marker pen, unlike the focus ring.
            background: Rectangle {
                objectName: "importedMark"
                visible: section.hasLUT && section.model.importedLUT === section.model.lutFile
                color: Qt.rgba(section.palette.highlight.r, section.palette.highlight.g, section.palette.highlight.b, 0.3)
                radius: 3
            }
        }

        ToolButton {
            objectName: "removeLUTButton"
            flat: true
            padding: 2
            contentItem: SymbolGlyph {
                name: "xmark.circle.fill"
                color: section.secondary
            }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Убрать LUT")
            Accessible.name: qsTr("Убрать LUT")
            onClicked: section.model.removeLUT()
        }
    }

    Label {
        objectName: "inputLUTNote"
        Layout.fillWidth: true
        visible: section.appliedAtInput
        text: qsTr("Этот LUT уже применяется на входе камеры.")
        font.pixelSize: 11
        color: section.secondary
        wrapMode: Text.Wrap
    }

    GradientSlider {
        objectName: "lutAmountSlider"
        Layout.fillWidth: true
        visible: section.hasLUT && !section.appliedAtInput && !section.hasNotice
        title: qsTr("Сила")
        value: (section.model.revision, section.model.value("lut.amount"))
        lower: 0
        upper: section.model.lutMaximumAmount
        colors: [Qt.rgba(0.45, 0.45, 0.45, 1), Qt.rgba(0.55, 0.7, 0.85, 1)]
        defaultValue: section.model.lutDefaultAmount
        onEdited: newValue => section.model.setValue(newValue, "lut.amount")
    }

    Label {
        objectName: "lutNotice"
        Layout.fillWidth: true
        visible: section.hasNotice
        text: section.model.lutNotice
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: "#ff9f0a"
        wrapMode: Text.Wrap
    }

    Button {
        objectName: "exportLookButton"
        flat: true
        padding: 0
        palette.buttonText: section.palette.highlight
        text: qsTr("Экспортировать вид в LUT…")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: qsTr("Сохраняет вид в файл .cube, который другая программа кладёт поверх кадра. В LUT уходит только цвет: виньетка, свечение, зерно, кожа и макияж зависят от места в кадре и лица, их в таблицу не записать.")
        onClicked: section.exportRequested()
    }
}
