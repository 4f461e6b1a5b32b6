// The editor of every tool without an editor of its own: its sliders in the current zone, one
// column for one or two sliders and two for more, then its on/off toggles. The halation tool adds
// its mode picker above the sliders.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ColumnLayout {
    id: root

    required property AppModel model
    required property string toolId
    required property string zoneId
    readonly property var sliders: ToolCatalogue.toolSliders(root.toolId, root.zoneId)
    readonly property var toggles: ToolCatalogue.toolToggles(root.toolId)

    function current(key) {
        return (root.model.revision, root.model.value(key));
    }

    spacing: 14

    RowLayout {
        visible: root.toolId === "halation"
        Layout.alignment: Qt.AlignHCenter
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        spacing: 8

        Label {
            text: qsTr("Характер ореола")
        }
        ComboBox {
            objectName: "halationMode"
            // The entries' indices are the stored values; any other value selects nothing.
            readonly property real mode: root.current("halation.mode")
            model: [qsTr("Классический"), qsTr("Мягкий плёночный")]
            currentIndex: mode === 0 ? 0 : mode === 1 ? 1 : -1
            onActivated: index => root.model.setValue(index, "halation.mode")
        }
    }

    GridLayout {
        objectName: "sliderGrid"
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        columns: root.sliders.length >= 3 ? 2 : 1
        columnSpacing: 20
        rowSpacing: 14

        Repeater {
            model: root.sliders

            delegate: GradientSlider {
                required property var modelData

                objectName: "slider_" + modelData.key
                Layout.fillWidth: true
                Layout.minimumWidth: 10
                // Equal preferred widths share the row equally between the columns.
                Layout.preferredWidth: 10
                Layout.alignment: Qt.AlignCenter
                title: modelData.title
                value: root.current(modelData.key)
                lower: modelData.lower
                upper: modelData.upper
                colors: modelData.colors
                defaultValue: ToolCatalogue.neutralValue(modelData.key)
                onEdited: newValue => root.model.setValue(newValue, modelData.key)
            }
        }
    }

    Repeater {
        model: root.toggles

        delegate: CheckBox {
            required property var modelData

            objectName: "toggle_" + modelData.key
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            text: modelData.title
            checked: root.current(modelData.key) !== 0
            // A toggle writes exactly 1 or 0.
            onToggled: root.model.setValue(checked ? 1 : 0, modelData.key)
        }
    }
}
