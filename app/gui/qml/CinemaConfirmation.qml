// The main window's confirmation before depth of field or 24 frames per second is switched on. It is
// shown exactly while the model asks for it; closing it by any button ends the asking.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

Dialog {
    id: alert

    required property AppModel model

    objectName: "cinemaConfirmation"
    title: qsTr("Кинорежим нагружает компьютер")
    modal: true
    anchors.centerIn: Overlay.overlay
    // Wide enough for the three buttons in every language.
    width: Math.max(420, buttons.implicitWidth + 24)
    closePolicy: Popup.CloseOnEscape
    onClosed: if (alert.model.showsDepthWarning) alert.model.showsDepthWarning = false
    Component.onCompleted: if (alert.model.showsDepthWarning) alert.open()

    Connections {
        target: alert.model

        function onShowsDepthWarningChanged() {
            alert.model.showsDepthWarning ? alert.open() : alert.close();
        }
    }

    Label {
        width: parent.width
        text: qsTr("Обработка кадров и нейросети работают постоянно: процессор занят, компьютер греется, а ноутбук быстрее разряжает батарею и при перегреве может снизить частоту. Изображение не задерживается. Если компьютер перегреется, кинорежим сам ослабится, а при сильном перегреве выключится. При самом первом включении модели глубины и размытия движения готовятся несколько секунд.")
        wrapMode: Text.Wrap
    }

    // In this order, whatever the platform's usual order of dialog buttons.
    footer: Item {
        implicitHeight: buttons.implicitHeight + 12

        RowLayout {
            id: buttons

            anchors.right: parent.right
            anchors.rightMargin: 12
            spacing: 8

            Button {
                objectName: "confirmButton"
                text: qsTr("Включить")
                onClicked: {
                    alert.model.confirmDepthOfField(false);
                    alert.close();
                }
            }

            Button {
                objectName: "confirmRememberButton"
                text: qsTr("Включить и больше не спрашивать")
                onClicked: {
                    alert.model.confirmDepthOfField(true);
                    alert.close();
                }
            }

            Button {
                objectName: "cancelButton"
                text: qsTr("Отмена")
                onClicked: alert.close()
            }
        }
    }
}
