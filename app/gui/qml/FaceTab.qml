// The face tab: the skin check, blemish cleaning, skin protection with its skin-mask preview, and the
// skin-tone sliders. It keeps nothing: every control reads and writes the model.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

// Stacked by positioners where wrapped texts and the skin check card come and go: a layout keeps the
// height such an item had before it knew its width, and the sections below ran over the card.
Column {
    id: tab

    required property AppModel model
    // The protection as the toggle reads it: a look without the key has protection on.
    readonly property real protection: (model.revision, model.value("skinProtection"))

    objectName: "faceTab"
    spacing: 14

    component Caption: Label {
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        font.pixelSize: 11
        color: tab.palette.placeholderText
        wrapMode: Text.Wrap
    }

    component SettingSlider: GradientSlider {
        id: slider

        required property string key
        property string help

        objectName: "slider_" + key
        Layout.fillWidth: true
        value: (tab.model.revision, tab.model.value(key))
        onEdited: newValue => tab.model.setValue(newValue, key)
        ToolTip.visible: hover.hovered && help.length > 0
        ToolTip.delay: 600
        ToolTip.text: help

        HoverHandler {
            id: hover
        }
    }

    // Skin check.
    Column {
        width: parent.width
        spacing: 6

        Button {
            id: checkButton

            objectName: "skinCheckButton"
            width: parent.width
            height: 34
            // Prominent only while it would start the check.
            highlighted: !tab.model.skinCheckEnabled
            text: tab.model.skinCheckEnabled ? qsTr("Закрыть проверку кожи") : qsTr("Проверить кожу")
            contentItem: Row {
                spacing: 6
                leftPadding: 4

                SymbolGlyph {
                    name: "person.crop.circle.badge.checkmark"
                    color: checkButton.highlighted ? checkButton.palette.highlightedText : checkButton.palette.buttonText
                    anchors.verticalCenter: parent.verticalCenter
                }

                Label {
                    text: checkButton.text
                    color: checkButton.highlighted ? checkButton.palette.highlightedText : checkButton.palette.buttonText
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            onClicked: tab.model.skinCheckEnabled = !tab.model.skinCheckEnabled
        }

        Caption {
            objectName: "skinCheckNote"
            width: parent.width
            text: qsTr("Покажет, не ушла ли кожа в зелёный или в красный, и подскажет, как вернуть её цвет.")
        }

        Loader {
            objectName: "skinCheckCardLoader"
            width: parent.width
            active: tab.model.skinCheckEnabled
            visible: active
            sourceComponent: SkinCheckCard {
                model: tab.model
            }
        }
    }

    // Blemish cleaning.
    ColumnLayout {
        width: parent.width
        spacing: 4

        SettingSlider {
            key: "skinTone.clean"
            title: qsTr("Убрать акне")
            lower: 0
            upper: 100
            defaultValue: 0
            colors: [Qt.rgba(0.85, 0.5, 0.48, 1), Qt.rgba(0.88, 0.72, 0.62, 1)]
            help: qsTr("Убирает прыщи, тёмные точки и лишние покраснения на коже. Поры остаются, губы и глаза не меняются. При большой силе могут уйти веснушки и щетина, красная татуировка может поблёкнуть.")
        }

        Caption {
            objectName: "cleanNote"
            text: qsTr("Прыщи, тёмные точки и покраснения; поры остаются.")
        }
    }

    // Skin protection.
    ColumnLayout {
        width: parent.width
        spacing: 4

        Switch {
            id: protectionToggle

            objectName: "protectionToggle"
            text: qsTr("Защита кожи")
            checked: tab.protection !== 0
            onToggled: {
                tab.model.setValue(checked ? 1 : 0, "skinProtection");
                checked = Qt.binding(() => tab.protection !== 0);
            }
        }

        SettingSlider {
            key: "skinProtectionTransition"
            enabled: tab.protection !== 0
            title: qsTr("Переход")
            lower: 0
            upper: 100
            defaultValue: 50
            colors: [Qt.rgba(0.35, 0.35, 0.35, 1), Qt.rgba(0.75, 0.75, 0.75, 1)]
            help: qsTr("Как плавно защита кожи уходит в волосы у лица: 0 — резкая граница, больше — стиль на волосах нарастает постепенно.")
        }

        Switch {
            objectName: "skinMaskToggle"
            enabled: tab.protection !== 0
            text: qsTr("Показать маску кожи")
            checked: tab.model.showSkinMask
            onToggled: {
                tab.model.showSkinMask = checked;
                checked = Qt.binding(() => tab.model.showSkinMask);
            }
        }

        // Comes with the status poll after the start: its room is kept from the start.
        ReservedNote {
            objectName: "skinStatusLine"
            Layout.preferredWidth: 1
            text: tab.model.live.skinStatus
            color: tab.palette.placeholderText
        }
    }

    // Skin tone.
    ColumnLayout {
        width: parent.width
        spacing: 4

        Label {
            objectName: "toneHeader"
            text: qsTr("Тон кожи")
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }

        SettingSlider {
            key: "skinTone.undertone"
            title: qsTr("Подтон")
            lower: -100
            upper: 100
            defaultValue: 0
            colors: [Qt.rgba(0.86, 0.6, 0.66, 1), Qt.rgba(0.87, 0.72, 0.5, 1)]
            help: qsTr("Холоднее (розовее) или теплее (желтее) по линии кожи.")
        }

        SettingSlider {
            id: evenness

            key: "skinTone.evenness"
            title: qsTr("Ровность")
            lower: 0
            upper: 100
            defaultValue: 100
            colors: [Qt.rgba(0.35, 0.35, 0.35, 1), Qt.rgba(0.86, 0.68, 0.58, 1)]
            help: qsTr("Собирает разные оттенки лица к общему. Губы и глаза сохраняют свои.")
        }

        // Its line is kept at 0, so the sliders below do not move while Ровность is dragged.
        Caption {
            objectName: "evennessNote"
            opacity: evenness.value > 0 ? 1 : 0
            text: qsTr("Мы сделали ваш тон кожи ровнее")
        }

        SettingSlider {
            key: "skinTone.shield"
            title: qsTr("От баланса")
            lower: 0
            upper: 100
            defaultValue: 0
            colors: [Qt.rgba(0.5, 0.68, 0.62, 1), Qt.rgba(0.86, 0.68, 0.58, 1)]
            help: qsTr("Сколько кожа игнорирует Температуру и Оттенок кадра: при сильном цветовом сдвиге она не становится серой или зелёной.")
        }

        SettingSlider {
            key: "zones.skin.saturation"
            title: qsTr("Насыщенность")
            lower: -100
            upper: 100
            defaultValue: 0
            colors: [Qt.rgba(0.55, 0.55, 0.55, 1), Qt.rgba(0.9, 0.55, 0.45, 1)]
            help: qsTr("То же, что насыщенность в зоне «Кожа».")
        }
    }
}
