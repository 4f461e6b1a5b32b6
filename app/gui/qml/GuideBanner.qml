// The bar above the preview that walks a new user through four first steps: the step's number and
// hint, a button that does the step, "Понятно" to move on and a cross that hides the guide until it
// is restarted from the help menu. Shown only while the guide is open.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

Rectangle {
    id: banner

    required property AppModel model
    required property ViewPreferences preferences

    readonly property int step: banner.model.guideStep
    // One button per step: its title, whether it is drawn prominent, and what it does.
    readonly property var actions: [{
            "title": qsTr("Авто"),
            "prominent": true
        }, {
            "title": qsTr("Проверить кожу"),
            "prominent": true
        }, {
            "title": qsTr("Открыть проверку"),
            "prominent": false
        }, {
            "title": qsTr("Сохранить стиль"),
            "prominent": true
        }]

    function runAction(step) {
        switch (step) {
        case 0:
            banner.preferences.sidebarTab = "frame";
            banner.model.runAuto();
            break;
        case 1:
        case 2:
            banner.preferences.sidebarTab = "face";
            banner.model.skinCheckEnabled = true;
            break;
        case 3:
            banner.model.isSavingStyle = true;
            break;
        }
    }

    objectName: "guideBanner"
    visible: banner.step >= 0
    implicitHeight: visible ? row.implicitHeight + 16 : 0
    color: Qt.rgba(palette.highlight.r, palette.highlight.g, palette.highlight.b, 0.18)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 10
        // Everything hangs from the top, centred on the buttons' line: when the next step's text
        // takes another number of lines, only the banner's foot moves.
        readonly property real lineMiddle: actionButton.implicitHeight / 2

        SymbolGlyph {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: row.lineMiddle - implicitHeight / 2
            name: "lightbulb.fill"
            color: "#ffcc00"
            font.pixelSize: 18
        }
        Label {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: row.lineMiddle - implicitHeight / 2
            objectName: "guideCounter"
            text: qsTr("Шаг %1 из %2").arg(banner.step + 1).arg(4)
            font.weight: Font.DemiBold
            font.pointSize: Math.max(1, Qt.application.font.pointSize - 1)
            opacity: 0.7
        }
        Label {
            id: guideText
            objectName: "guideText"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: Math.max(0, row.lineMiddle - guideLine.height / 2)
            FontMetrics {
                id: guideLine
                font: guideText.font
            }
            text: banner.model.guideText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
        // As wide as the widest step's title, so that "Понятно" and the step's button stay where they
        // are when the guide moves on.
        Button {
            id: actionButton
            objectName: "guideActionButton"
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: Math.ceil(Math.max(...banner.actions.map(action => actionFont.advanceWidth(action.title)))) + leftPadding + rightPadding
            FontMetrics {
                id: actionFont
                font: actionButton.font
            }
            readonly property var stepAction: banner.step >= 0 ? banner.actions[banner.step] : null
            text: stepAction ? stepAction.title : ""
            highlighted: stepAction ? stepAction.prominent : false
            onClicked: banner.runAction(banner.step)
        }
        Button {
            objectName: "guideDoneButton"
            Layout.alignment: Qt.AlignTop
            text: qsTr("Понятно")
            onClicked: banner.model.finishGuideStep(banner.step)
        }
        ToolButton {
            objectName: "guideCloseButton"
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: row.lineMiddle - implicitHeight / 2
            flat: true
            opacity: 0.7
            contentItem: SymbolGlyph {
                name: "xmark"
                color: banner.palette.windowText
            }
            readonly property string helpText: qsTr("Скрыть подсказки. Вернуть их можно в меню «Справка».")
            ToolTip.visible: hovered
            ToolTip.delay: 500
            ToolTip.text: helpText
            onClicked: banner.model.closeGuide()
        }
    }
}
