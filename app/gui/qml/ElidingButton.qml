// A button that gives up the end of its text rather than its place when its row runs short: placed
// with Layout.fillWidth and a maximum of its implicit width, it shrinks only when the row must, and
// its whole text then shows on hover. An optional symbol leads the text.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

Button {
    id: button

    // A symbol name of SymbolGlyph; none when empty.
    property string symbol
    readonly property color labelColor: enabled ? palette.buttonText : palette.placeholderText

    // Whole pixels: a layout rounds a fractional width down, which would cut the last letter.
    implicitWidth: Math.ceil(Math.max(implicitBackgroundWidth + leftInset + rightInset, implicitContentWidth + leftPadding + rightPadding))
    ToolTip.visible: hovered && label.truncated
    ToolTip.delay: 500
    ToolTip.text: button.text

    contentItem: RowLayout {
        spacing: 5

        SymbolGlyph {
            visible: button.symbol.length > 0
            name: button.symbol
            color: button.labelColor
            Accessible.ignored: true
        }

        Label {
            id: label

            Layout.fillWidth: true
            text: button.text
            font: button.font
            color: button.labelColor
            elide: Text.ElideRight
            horizontalAlignment: button.symbol.length > 0 ? Text.AlignLeft : Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
