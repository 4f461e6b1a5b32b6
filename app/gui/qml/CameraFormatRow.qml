// The local camera's capture height and frame rate, each "Авто" or one the camera offers. The
// pickers always show the model's values, so a rate the model drops at a new height shows at once
// as "Авто"; a choice goes to the model's setCameraFormat, which stores it and restarts the camera.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ColumnLayout {
    id: row

    required property AppModel model

    // The cinema tab's 24 frames per second mode sets the rate while it is on.
    readonly property bool rateSetByCinema: row.model.cinema24Enabled

    readonly property var resolutionRows: [{
            "title": qsTr("Авто"),
            "value": 0
        }].concat(row.model.availableResolutions.map(h => ({
                        "title": h === 2160 ? "4K" : h + "p",
                        "value": h
                    })))
    readonly property var frameRateRows: [{
            "title": qsTr("Авто"),
            "value": 0
        }].concat(row.model.availableFrameRates.map(r => ({
                        "title": qsTr("%1 к/с").arg(r),
                        "value": r
                    })))

    function indexIn(rows, value) {
        return rows.findIndex(r => r.value === value);
    }

    objectName: "cameraFormatRow"
    spacing: 4

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        Label {
            text: qsTr("Разрешение")
        }

        ComboBox {
            id: resolutionPicker
            objectName: "resolutionPicker"
            Layout.fillWidth: true
            textRole: "title"
            valueRole: "value"
            model: row.resolutionRows
            currentIndex: row.indexIn(row.resolutionRows, row.model.cameraResolution)
            onActivated: index => {
                row.model.setCameraFormat(row.resolutionRows[index].value, row.model.cameraFrameRate);
                currentIndex = Qt.binding(() => row.indexIn(row.resolutionRows, row.model.cameraResolution));
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        Label {
            text: qsTr("Частота")
        }

        ComboBox {
            id: frameRatePicker
            objectName: "frameRatePicker"
            Layout.fillWidth: true
            textRole: "title"
            valueRole: "value"
            model: row.frameRateRows
            enabled: !row.rateSetByCinema
            currentIndex: row.indexIn(row.frameRateRows, row.model.cameraFrameRate)
            ToolTip.visible: hovered && ToolTip.text.length > 0
            ToolTip.text: row.rateSetByCinema ? qsTr("Сейчас частоту задаёт режим «24 кадра» на вкладке «Кино».") : ""
            onActivated: index => {
                row.model.setCameraFormat(row.model.cameraResolution, row.frameRateRows[index].value);
                currentIndex = Qt.binding(() => row.indexIn(row.frameRateRows, row.model.cameraFrameRate));
            }
        }
    }

    Label {
        objectName: "fourKWarning"
        Layout.fillWidth: true
        visible: row.model.cameraResolution >= 2160
        text: qsTr("4K — в 4 раза больше пикселей, чем 1080p. Со всеми эффектами компьютер может не успевать.")
        font.pixelSize: 11
        color: "#ff9f0a"
        wrapMode: Text.Wrap
    }

    // The load warning comes and goes with the machine's load: its room is kept from the start (the
    // longest warning the model gives) and grows to any longer notice once shown, so "Авто" and what
    // follows never move under the pointer when it comes or goes.
    Label {
        id: loadNoticeRoom
        visible: false
        width: row.width
        text: row.model.widestLoadNotice
        font: formatNotice.font
        wrapMode: Text.Wrap
    }

    Label {
        id: formatNotice
        objectName: "formatNotice"
        property real keptHeight: 0
        Layout.fillWidth: true
        Layout.preferredHeight: Math.max(implicitHeight, keptHeight, loadNoticeRoom.implicitHeight)
        function keepRoom() {
            if (text.length > 0)
                keptHeight = Math.max(keptHeight, implicitHeight);
        }
        onImplicitHeightChanged: keepRoom()
        onTextChanged: keepRoom()
        text: row.model.live.formatNotice
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: "#ff9f0a"
        wrapMode: Text.Wrap
    }
}
