// Automatic correction on the frame tab: the "Авто" button with its undo buttons, what it does, the
// model's progress or outcome, and the variants it offers afterwards.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ColumnLayout {
    id: block

    required property AppModel model

    objectName: "autoCorrectionBlock"
    spacing: 4

    RowLayout {
        Layout.fillWidth: true

        Button {
            id: autoButton
            objectName: "autoButton"
            Layout.fillWidth: true
            // A style transfer collects frames too, and the engine serves one analysis at a time.
            enabled: !block.model.isAutoRunning && !block.model.isTransferRunning
            highlighted: true
            font.pixelSize: 15
            topPadding: 8
            bottomPadding: 8
            // The text the button is read by; the label below draws it.
            text: qsTr("Авто")
            // Disabled, the button loses its accent fill: the label then takes the ordinary text
            // colour, dimmed.
            readonly property color labelColor: enabled ? palette.highlightedText : palette.buttonText

            contentItem: Item {
                implicitWidth: label.implicitWidth
                implicitHeight: label.implicitHeight

                RowLayout {
                    id: label
                    anchors.centerIn: parent
                    spacing: 6
                    opacity: autoButton.enabled ? 1 : 0.6

                    BusyIndicator {
                        objectName: "autoSpinner"
                        visible: block.model.isSkinStageRunning
                        running: visible
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                        palette.dark: autoButton.labelColor
                    }
                    SymbolGlyph {
                        objectName: "autoWand"
                        visible: !block.model.isSkinStageRunning
                        name: "wand.and.stars"
                        color: autoButton.labelColor
                        font.pixelSize: autoButton.font.pixelSize
                    }
                    Label {
                        text: autoButton.text
                        font: autoButton.font
                        color: autoButton.labelColor
                    }
                }
            }
            onClicked: block.model.runAuto()
        }

        // Always in its place: appearing beside "Авто", it would take the place of the button's right
        // part, where the next click on "Авто" lands.
        Button {
            objectName: "undoAutoButton"
            enabled: Object.keys(block.model.valuesBeforeAuto).length > 0
            text: qsTr("Отменить")
            font.pixelSize: 15
            topPadding: 8
            bottomPadding: 8
            readonly property string helpText: qsTr("Вернуть значения, которые были до «Авто»")
            ToolTip.visible: hovered
            ToolTip.delay: 500
            ToolTip.text: helpText
            onClicked: block.model.undoAuto()
        }
    }

    Button {
        objectName: "undoAutoBalanceButton"
        visible: block.model.canUndoAutoBalance
        text: qsTr("Вернуть баланс белого")
        font.pixelSize: 11
        readonly property string helpText: qsTr("Только «Температура» и «Оттенок», какими они были до «Авто». Экспозиция и тон останутся.")
        ToolTip.visible: hovered
        ToolTip.delay: 500
        ToolTip.text: helpText
        onClicked: block.model.undoAutoBalance()
    }

    Label {
        Layout.fillWidth: true
        text: qsTr("Один раз выправит свет и цвет кадра, потом до 5 секунд сама доведёт кожу до нормы. Значения появятся в ползунках, их можно поправить.")
        font.pixelSize: 11
        color: block.palette.placeholderText
        wrapMode: Text.Wrap
    }

    Label {
        objectName: "autoSummary"
        Layout.fillWidth: true
        visible: block.model.autoSummary.length > 0
        text: block.model.autoSummary
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: block.palette.placeholderText
        wrapMode: Text.Wrap
    }

    Loader {
        objectName: "autoVariantsLoader"
        Layout.fillWidth: true
        active: block.model.autoVariants !== null && block.model.autoVariants !== undefined
        visible: active
        sourceComponent: AutoVariantsRow {
            variants: block.model.autoVariants
            selected: block.model.selectedVariant
            choose: index => block.model.applyVariant(index)
            close: () => block.model.dismissVariants()
        }
    }
}
