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

    // What the correction says and offers lies in a room kept from the start, as tall as the most it
    // shows: the tab below stays where the pointer is when the progress, the summary, "Вернуть баланс
    // белого" and the variants come and go. Before the first run the room holds the description.
    Item {
        id: results
        objectName: "autoResults"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.max(description.implicitHeight, results.outcomeHeight)
        clip: true

        readonly property bool hasOutcome: block.model.autoSummary.length > 0
        readonly property bool hasVariants: block.model.autoVariants !== null && block.model.autoVariants !== undefined
        // The white-balance undo, three lines of summary and the variants row.
        readonly property real outcomeHeight: balanceButton.implicitHeight + 4 + 3 * Math.ceil(captionMetrics.lineSpacing) + 4 + results.variantsHeight
        readonly property real variantsHeight: 60

        FontMetrics {
            id: captionMetrics
            font.pixelSize: 11
        }

        Label {
            id: description
            objectName: "autoDescription"
            width: parent.width
            visible: !results.hasOutcome
            text: qsTr("Один раз выправит свет и цвет кадра, потом до 5 секунд сама доведёт кожу до нормы. Значения появятся в ползунках, их можно поправить.")
            font.pixelSize: 11
            color: block.palette.placeholderText
            wrapMode: Text.Wrap
        }

        ColumnLayout {
            anchors.fill: parent
            visible: results.hasOutcome
            spacing: 4

            Button {
                id: balanceButton
                objectName: "undoAutoBalanceButton"
                // Its line is kept while it is not offered.
                opacity: block.model.canUndoAutoBalance ? 1 : 0
                enabled: block.model.canUndoAutoBalance
                text: qsTr("Вернуть баланс белого")
                font.pixelSize: 11
                readonly property string helpText: qsTr("Только «Температура» и «Оттенок», какими они были до «Авто». Экспозиция и тон останутся.")
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: helpText
                onClicked: block.model.undoAutoBalance()
            }

            Label {
                id: summary
                objectName: "autoSummary"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignTop
                text: block.model.autoSummary
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: block.palette.placeholderText
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignTop
                // A longer summary is cut at the room's end and shown whole under the pointer.
                elide: Text.ElideRight
                ToolTip.visible: truncated && summaryHover.hovered
                ToolTip.text: text

                HoverHandler {
                    id: summaryHover
                }
            }

            Loader {
                objectName: "autoVariantsLoader"
                Layout.fillWidth: true
                Layout.preferredHeight: results.variantsHeight
                active: results.hasVariants
                // While there are none, the summary takes their room.
                visible: active
                sourceComponent: AutoVariantsRow {
                    variants: block.model.autoVariants
                    selected: block.model.selectedVariant
                    choose: index => block.model.applyVariant(index)
                    close: () => block.model.dismissVariants()
                }
            }
        }
    }
}
