// A caption that comes and goes with the model's state in a room of `lines` lines kept from the
// start, so what follows it does not move when it shows. A longer text is cut at the room's end and
// shown whole under the pointer.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

Label {
    id: note

    property int lines: 2

    Layout.fillWidth: true
    // Lines are laid out at whole pixels.
    Layout.preferredHeight: note.lines * Math.ceil(metrics.lineSpacing)
    font.pixelSize: 11
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    verticalAlignment: Text.AlignTop
    maximumLineCount: note.lines
    elide: Text.ElideRight
    ToolTip.visible: note.truncated && hover.hovered
    ToolTip.text: note.text

    FontMetrics {
        id: metrics
        font: note.font
    }

    HoverHandler {
        id: hover
    }
}
