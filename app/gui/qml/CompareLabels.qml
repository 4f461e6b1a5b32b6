// The captions over the picture while the before/after comparison is on: the graded picture is on
// the left of the mirrored split, the camera's own on the right.
import QtQuick

Item {
    id: labels

    component Caption: Text {
        color: "white"
        font.pixelSize: 14
        font.weight: Font.DemiBold
        // A soft dark halo keeps the caption legible on light pictures.
        style: Text.Outline
        styleColor: Qt.rgba(0, 0, 0, 0.33)
    }

    Caption {
        objectName: "afterCaption"
        text: qsTr("После")
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.top: parent.top
        anchors.topMargin: 10
    }

    Caption {
        objectName: "beforeCaption"
        text: qsTr("До")
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.top: parent.top
        anchors.topMargin: 10
    }
}
