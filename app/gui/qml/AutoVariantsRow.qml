// The white-balance variants that automatic correction offers: one small picture per variant, the
// chosen one outlined, and a cross that hides the row. The row keeps no state: choosing and
// closing are the actions the frame tab hands in.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

RowLayout {
    id: row

    // The model's variants: "key", "values", "titles", and "images", a list of pictures with
    // `count` and `at(index)`.
    required property var variants
    required property int selected
    property var choose: function (index) {}
    property var close: function () {}

    readonly property string settingTitle: row.variants.key === "tint" ? qsTr("Оттенок") : qsTr("Температура")

    objectName: "autoVariantsRow"
    spacing: 6

    Repeater {
        model: row.variants.images.count

        AbstractButton {
            id: variant

            required property int index
            readonly property bool chosen: variant.index === row.selected
            readonly property string helpText: qsTr("%1: %2 %3").arg(row.variants.titles[variant.index]).arg(row.settingTitle).arg(Math.trunc(row.variants.values[variant.index]))

            objectName: "autoVariant"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            ToolTip.visible: hovered
            ToolTip.delay: 500
            ToolTip.text: helpText
            onClicked: row.choose(variant.index)

            contentItem: ColumnLayout {
                spacing: 2

                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: width * picture.aspectRatio

                    PictureView {
                        id: picture
                        objectName: "autoVariantPicture"
                        anchors.fill: parent
                        image: row.variants.images.at(variant.index)
                        radius: 4
                        // The preview shows the user as in a mirror, so the variants do too.
                        transform: Scale {
                            xScale: -1
                            origin.x: picture.width / 2
                        }
                    }
                    Rectangle {
                        objectName: "autoVariantOutline"
                        anchors.fill: parent
                        radius: 4
                        color: "transparent"
                        border.width: 2
                        border.color: variant.chosen ? row.palette.highlight : "transparent"
                    }
                }
                Label {
                    objectName: "autoVariantTitle"
                    Layout.alignment: Qt.AlignHCenter
                    text: row.variants.titles[variant.index]
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    color: variant.chosen ? row.palette.windowText : row.palette.placeholderText
                }
            }
        }
    }

    ToolButton {
        objectName: "autoVariantsCloseButton"
        Layout.alignment: Qt.AlignTop
        flat: true
        contentItem: SymbolGlyph {
            name: "xmark"
            color: row.palette.windowText
            horizontalAlignment: Text.AlignHCenter
        }
        readonly property string helpText: qsTr("Скрыть варианты")
        ToolTip.visible: hovered
        ToolTip.delay: 500
        ToolTip.text: helpText
        onClicked: row.close()
    }
}
