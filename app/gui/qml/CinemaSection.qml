// The cinema tab: noise reduction, depth of field with its aperture, 24 frames per second with its
// shutter, letterbox bars, and the live notices and read-outs that belong to them. A view over the
// model: every control shows a model property and writes it; the two switches that load the machine
// go through the model's confirmation. The film-texture section comes last.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ColumnLayout {
    id: section

    required property AppModel model
    // The model's CinemaFeature values.
    readonly property int depthOfField: 0
    readonly property int frames24: 1

    objectName: "cinemaTab"
    spacing: 20

    // A slider's value as the panel prints it: the nearest whole number, halves away from zero.
    function whole(value) {
        return value < 0 ? -Math.round(-value) : Math.round(value);
    }

    ColumnLayout {
        objectName: "cinemaMode"
        Layout.fillWidth: true
        spacing: 4

        Label {
            text: qsTr("Кинорежим")
            font.pixelSize: 15
            font.weight: Font.DemiBold
            Layout.bottomMargin: 4
        }

        // The live notices: only these redraw at each status poll.
        Label {
            objectName: "cinemaNotice"
            Layout.fillWidth: true
            visible: section.model.live.cinemaNotice.length > 0
            text: section.model.live.cinemaNotice
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: "#ff9f0a"
            wrapMode: Text.Wrap
        }

        Button {
            objectName: "resumeButton"
            visible: section.model.live.cinemaSuspended
            text: qsTr("Включить снова")
            font.pixelSize: 11
            onClicked: section.model.resumeCinemaMode()
        }

        RowLayout {
            Layout.fillWidth: true

            Label {
                text: qsTr("Шумоподавление")
            }

            Item {
                Layout.fillWidth: true
            }

            Label {
                objectName: "denoiseValue"
                text: section.model.denoiseStrength === 0 ? qsTr("выкл.") : String(section.whole(section.model.denoiseStrength))
                // Digits of one width, so the value does not jitter while the slider moves.
                font.family: "monospace"
                color: section.palette.placeholderText
            }
        }

        Slider {
            objectName: "denoiseSlider"
            Layout.fillWidth: true
            from: 0
            to: section.model.maxDenoiseStrength
            stepSize: 1
            snapMode: Slider.SnapAlways
            value: section.model.denoiseStrength
            onMoved: section.model.denoiseStrength = value
        }

        // Its room is kept while noise reduction is off, so the switches below stay put.
        Label {
            objectName: "denoiseLimit"
            Layout.fillWidth: true
            opacity: section.model.denoiseStrength > 0 ? 1 : 0
            text: qsTr("Пока ограничено значением %1: при большей силе кожа на движении может смазываться.").arg(section.model.maxDenoiseStrength)
            font.pixelSize: 11
            color: "#ff9f0a"
            wrapMode: Text.Wrap
        }

        Label {
            Layout.fillWidth: true
            text: qsTr("Убирает шум в тенях и цветные пятна; кадр не задерживает. Движение не размазывает.")
            font.pixelSize: 11
            color: section.palette.placeholderText
            wrapMode: Text.Wrap
        }

        // The switches show the model's state; switching asks the model, which may wait for the
        // confirmation and leave the feature off.
        Switch {
            id: depthSwitch
            objectName: "depthSwitch"
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: qsTr("Глубина резкости и бокэ")
            checked: section.model.depthOfFieldEnabled
            onToggled: {
                section.model.request(section.depthOfField, checked);
                checked = Qt.binding(() => section.model.depthOfFieldEnabled);
            }
        }

        Label {
            Layout.fillWidth: true
            text: qsTr("Бокэ — красивое размытие фона, как у светосильного объектива: вы остаётесь в резкости, а огоньки и блики позади расплываются мягкими кругами. Диафрагма задаёт его силу.")
            font.pixelSize: 11
            color: section.palette.placeholderText
            wrapMode: Text.Wrap
        }

        ColumnLayout {
            objectName: "apertureItems"
            Layout.fillWidth: true
            visible: section.model.depthOfFieldEnabled
            spacing: 4

            RowLayout {
                Layout.fillWidth: true

                Label {
                    text: qsTr("Диафрагма")
                }

                Item {
                    Layout.fillWidth: true
                }

                Label {
                    objectName: "apertureValue"
                    text: String(section.whole(section.model.aperture))
                    font.family: "monospace"
                    color: section.palette.placeholderText
                }
            }

            Slider {
                objectName: "apertureSlider"
                Layout.fillWidth: true
                from: 0
                to: 100
                stepSize: 1
                snapMode: Slider.SnapAlways
                value: section.model.aperture
                onMoved: section.model.aperture = value
            }

            Label {
                objectName: "depthStatus"
                Layout.fillWidth: true
                visible: text.length > 0
                text: section.model.live.depthStatus
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: section.palette.placeholderText
                wrapMode: Text.Wrap
            }
        }

        Switch {
            id: framesSwitch
            objectName: "frames24Switch"
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: qsTr("24 кадра")
            checked: section.model.cinema24Enabled
            onToggled: {
                section.model.request(section.frames24, checked);
                checked = Qt.binding(() => section.model.cinema24Enabled);
            }
        }

        ColumnLayout {
            objectName: "shutterItems"
            Layout.fillWidth: true
            visible: section.model.cinema24Enabled
            spacing: 4

            RowLayout {
                Layout.fillWidth: true

                Label {
                    text: qsTr("Затвор")
                }

                Item {
                    Layout.fillWidth: true
                }

                Label {
                    objectName: "shutterValue"
                    text: section.whole(section.model.shutterAngle) + "°"
                    font.family: "monospace"
                    color: section.palette.placeholderText
                }
            }

            Slider {
                objectName: "shutterSlider"
                Layout.fillWidth: true
                from: 90
                to: 270
                stepSize: 10
                snapMode: Slider.SnapAlways
                value: section.model.shutterAngle
                onMoved: section.model.shutterAngle = value
            }

            Label {
                objectName: "motionStatus"
                Layout.fillWidth: true
                visible: text.length > 0
                text: section.model.live.motionStatus
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: section.palette.placeholderText
                wrapMode: Text.Wrap
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4

            Label {
                text: qsTr("Кинорамки")
            }

            ComboBox {
                objectName: "barsPicker"
                Layout.fillWidth: true
                // In the order of the model's raw values: off, 1.85:1, 2.39:1.
                model: [qsTr("Без рамок"), "1.85:1", "2.39:1"]
                currentIndex: section.model.cinemaBars
                onActivated: index => section.model.cinemaBars = index
            }
        }

        Label {
            Layout.fillWidth: true
            text: qsTr("Чёрные полосы сверху и снизу, как в кино. Видны в окне, в OBS и на снимке.")
            font.pixelSize: 11
            color: section.palette.placeholderText
            wrapMode: Text.Wrap
        }

        // Comes with the status poll after a cinema feature goes on: its room is kept, so the texture
        // section below stays put.
        ReservedNote {
            objectName: "cinemaLoad"
            Layout.topMargin: 2
            text: section.model.live.cinemaLoad
            color: section.palette.placeholderText
        }
    }

    TextureSection {
        Layout.fillWidth: true
        model: section.model
    }
}
