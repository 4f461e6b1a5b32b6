// The captions over the picture while the before/after comparison is on. The engine grades the
// frame's right part; the mirrored preview shows it on the left, an unmirrored one on the right.
import QtQuick

Item {
    id: labels

    property bool mirrored: true

    component Caption: Text {
        color: "white"
        font.pixelSize: 14
        font.weight: Font.DemiBold
        anchors.top: parent.top
        anchors.topMargin: 10
        // A soft dark halo keeps the caption legible on light pictures.
        style: Text.Outline
        styleColor: Qt.rgba(0, 0, 0, 0.33)
    }

    Caption {
        objectName: "afterCaption"
        text: qsTr("После")
        x: labels.mirrored ? 12 : labels.width - width - 12
    }

    Caption {
        objectName: "beforeCaption"
        text: qsTr("До")
        x: labels.mirrored ? labels.width - width - 12 : 12
    }
}
