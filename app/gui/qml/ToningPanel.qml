// The editor of the toning tool: for shadows and highlights a row of twelve OkLCh swatches with a
// reset button and an amount slider, then the balance slider.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ColumnLayout {
    id: root

    required property SettingValueSource source

    function current(key) {
        return (root.source.revision, root.source.value(key));
    }

    spacing: 10

    component ToneRow: ColumnLayout {
        id: row

        required property SettingValueSource source
        required property string title
        required property string hueKey
        required property string amountKey
        required property real lightness
        // Every swatch and slider colour of the panel has this OkLCh chroma.
        readonly property real chroma: 0.12
        readonly property real hue: (source.revision, source.value(hueKey))
        readonly property real amount: (source.revision, source.value(amountKey))

        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Label {
                text: row.title
                Layout.preferredWidth: 96
                Layout.maximumWidth: 96
                // As the sliders' titles: whole, a little smaller when the language needs it.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
                minimumPointSize: 7
                elide: Text.ElideRight
                opacity: 0.7
            }

            Repeater {
                model: ToolCatalogue.toningHues

                delegate: Rectangle {
                    required property real modelData
                    readonly property bool selected: row.amount > 0 && ViewMath.truncated(modelData) === ViewMath.truncated(row.hue)

                    objectName: "swatch_" + row.hueKey + "_" + modelData
                    width: 20
                    height: 20
                    radius: 10
                    color: ViewMath.oklch(row.lightness, row.chroma, modelData)
                    border.color: "white"
                    border.width: selected ? 2 : 0

                    MouseArea {
                        anchors.fill: parent
                        onClicked: parent.choose()
                    }

                    function choose() {
                        if (selected) {
                            row.source.setValue(0, row.amountKey);
                            return;
                        }
                        const amountBefore = row.amount;
                        row.source.setValue(modelData, row.hueKey);
                        if (amountBefore === 0)
                            row.source.setValue(30, row.amountKey);
                    }

                    // Also the keyboard's way to a hue: Return, Enter or Space chooses it as a click does.
                    activeFocusOnTab: true
                    Accessible.role: Accessible.RadioButton
                    Accessible.checked: selected
                    Keys.onPressed: event => {
                        if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter && event.key !== Qt.Key_Space)
                            return;
                        event.accepted = true;
                        choose();
                    }
                }
            }

            Item {
                Layout.fillWidth: true
            }

            ToolButton {
                objectName: "reset_" + row.hueKey
                text: "\u21BA"
                font.pixelSize: 16
                flat: true
                enabled: !(row.amount === 0 && row.hue === row.source.neutralValue(row.hueKey))
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: qsTr("Сбросить тонирование «%1»").arg(row.title)
                onClicked: {
                    row.source.setValue(row.source.neutralValue(row.amountKey), row.amountKey);
                    row.source.setValue(row.source.neutralValue(row.hueKey), row.hueKey);
                }
            }
        }

        GradientSlider {
            objectName: "amount_" + row.amountKey
            Layout.fillWidth: true
            title: qsTr("Сила")
            value: row.amount
            lower: 0
            upper: 100
            colors: [Qt.rgba(0.5, 0.5, 0.5, 1), ViewMath.oklch(row.lightness, row.chroma, row.hue)]
            defaultValue: 0
            onEdited: newValue => row.source.setValue(newValue, row.amountKey)
        }
    }

    ToneRow {
        id: shadowsRow
        source: root.source
        objectName: "shadowsRow"
        title: qsTr("Тени")
        hueKey: "toning.shadowsHue"
        amountKey: "toning.shadowsAmount"
        lightness: 0.55
    }

    ToneRow {
        id: highlightsRow
        source: root.source
        objectName: "highlightsRow"
        title: qsTr("Света")
        hueKey: "toning.highlightsHue"
        amountKey: "toning.highlightsAmount"
        lightness: 0.8
    }

    GradientSlider {
        objectName: "balance"
        Layout.fillWidth: true
        Layout.leftMargin: 20
        Layout.rightMargin: 20
        title: qsTr("Баланс")
        value: root.current("toning.balance")
        lower: -100
        upper: 100
        colors: [ViewMath.oklch(shadowsRow.lightness, shadowsRow.chroma, shadowsRow.hue), ViewMath.oklch(highlightsRow.lightness, shadowsRow.chroma, highlightsRow.hue)]
        defaultValue: 0
        onEdited: newValue => root.source.setValue(newValue, "toning.balance")
    }
}
