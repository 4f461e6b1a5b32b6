// The makeup tab: the makeup switch, the looks, the sliders and colours of lips, eyes, brows and face
// in sections that keep their open state, and the face-points switch. Every value lives in the model.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ColumnLayout {
    id: tab

    required property AppModel model
    required property ViewPreferences preferences
    // The colour panel; tests put their own in place.
    property var panels: FilePanels

    property bool lipsOpen: preferences.flag("makeupSectionLips", true)
    property bool eyesOpen: preferences.flag("makeupSectionEyes", false)
    property bool browsOpen: preferences.flag("makeupSectionBrows", false)
    property bool faceOpen: preferences.flag("makeupSectionFace", false)

    readonly property bool wingLengthEnabled: model.linerStrength > 0
    readonly property bool wingShapeEnabled: model.linerStrength > 0 && model.wingLength > 0

    objectName: "makeupTab"
    spacing: 10

    // A disclosure header; the dot tells that a closed section still changes the picture.
    component SectionHeader: AbstractButton {
        id: header

        property bool open
        property bool active

        Layout.fillWidth: true
        implicitHeight: 24
        contentItem: RowLayout {
            spacing: 6

            Label {
                text: header.open ? "▾" : "▸"
                opacity: 0.7
            }
            Label {
                text: header.text
                font.weight: Font.DemiBold
            }
            Rectangle {
                objectName: "activeDot"
                visible: header.active
                implicitWidth: 6
                implicitHeight: 6
                radius: 3
                color: tab.palette.highlight
                ToolTip.text: qsTr("В этом разделе что-то включено")
                ToolTip.visible: dotArea.containsMouse
                MouseArea {
                    id: dotArea
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.NoButton
                }
            }
            Item {
                Layout.fillWidth: true
            }
        }
    }

    // A colour row: the title, then a swatch that opens the desktop's colour panel.
    component ColorRow: RowLayout {
        id: row

        property string title
        property string label
        property color value
        signal edited(color newValue)

        Layout.fillWidth: true

        Label {
            text: row.title
        }
        Item {
            Layout.fillWidth: true
        }
        Button {
            objectName: "colorWell"
            Accessible.name: row.label
            implicitWidth: 44
            implicitHeight: 22
            background: Rectangle {
                radius: 4
                color: row.value
                border.color: tab.palette.mid
            }
            onClicked: {
                const chosen = tab.panels.chooseColor(row.value, row.label);
                if (chosen !== undefined)
                    row.edited(chosen);
            }
        }
    }

    component MakeupSlider: GradientSlider {
        id: slider
        property string help
        Layout.fillWidth: true
        ToolTip.text: help
        ToolTip.visible: help.length > 0 && hovered.hovered
        ToolTip.delay: 600
        HoverHandler {
            id: hovered
        }
    }

    Switch {
        objectName: "makeupSwitch"
        text: qsTr("Макияж")
        font.bold: true
        font.pixelSize: 15
        checked: tab.model.makeupEnabled
        ToolTip.text: qsTr("Макияж рисуется в сам кадр и попадает в OBS.")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        onToggled: {
            tab.model.makeupEnabled = checked;
            checked = Qt.binding(() => tab.model.makeupEnabled);
        }
    }

    MakeupLooksSection {
        Layout.fillWidth: true
        model: tab.model
        preferences: tab.preferences
    }

    ColumnLayout {
        objectName: "makeupSections"
        Layout.fillWidth: true
        visible: tab.model.makeupEnabled
        spacing: 10

        SectionHeader {
            objectName: "lipsHeader"
            text: qsTr("Губы")
            open: tab.lipsOpen
            active: tab.model.lipsStrength > 0
            onClicked: {
                tab.lipsOpen = !tab.lipsOpen;
                tab.preferences.setFlag("makeupSectionLips", tab.lipsOpen);
            }
        }
        ColumnLayout {
            objectName: "lipsContent"
            visible: tab.lipsOpen
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 6

            ColorRow {
                objectName: "lipsColorRow"
                title: qsTr("Цвет")
                label: qsTr("Цвет губ")
                value: tab.model.lipsColor
                onEdited: newValue => tab.model.lipsColor = newValue
            }
            MakeupSlider {
                objectName: "lipsStrengthSlider"
                title: qsTr("Сила")
                value: tab.model.lipsStrength
                defaultValue: 40
                colors: [Qt.rgba(0.5, 0.5, 0.5, 1), tab.model.lipsColor]
                help: qsTr("Цвет ложится на оттенок губ, а блики и складки остаются.")
                onEdited: newValue => tab.model.lipsStrength = newValue
            }
            MakeupSlider {
                objectName: "lipsFeatherSlider"
                title: qsTr("Растушёвка")
                value: tab.model.lipsFeather
                defaultValue: 50
                colors: [Qt.rgba(0.3, 0.3, 0.3, 1), Qt.rgba(0.75, 0.75, 0.75, 1)]
                help: qsTr("Насколько мягкий край у губ: 0 — чёткий контур, больше — цвет плавно сходит к краю.")
                onEdited: newValue => tab.model.lipsFeather = newValue
            }
        }

        SectionHeader {
            objectName: "eyesHeader"
            text: qsTr("Глаза")
            open: tab.eyesOpen
            active: tab.model.linerStrength > 0 || tab.model.lashStrength > 0
            onClicked: {
                tab.eyesOpen = !tab.eyesOpen;
                tab.preferences.setFlag("makeupSectionEyes", tab.eyesOpen);
            }
        }
        ColumnLayout {
            objectName: "eyesContent"
            visible: tab.eyesOpen
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 6

            MakeupSlider {
                objectName: "linerSlider"
                title: qsTr("Подводка")
                value: tab.model.linerStrength
                colors: [Qt.rgba(0.6, 0.6, 0.6, 1), Qt.rgba(0.1, 0.1, 0.1, 1)]
                help: qsTr("Линия по корням ресниц; на глаз не заходит.")
                onEdited: newValue => tab.model.linerStrength = newValue
            }
            // The wing's sliders under its own heading, so that their titles stay short enough for the
            // title column in every language.
            Label {
                objectName: "wingHeading"
                text: qsTr("Стрелка")
                enabled: tab.wingLengthEnabled
                opacity: 0.7
            }
            ColumnLayout {
                objectName: "wingSliders"
                Layout.fillWidth: true
                Layout.leftMargin: 12
                spacing: 6

                MakeupSlider {
                    objectName: "wingLengthSlider"
                    title: qsTr("Длина")
                    enabled: tab.wingLengthEnabled
                    value: tab.model.wingLength
                    colors: [Qt.rgba(0.6, 0.6, 0.6, 1), Qt.rgba(0.1, 0.1, 0.1, 1)]
                    help: qsTr("Подводка продолжается за угол глаза и сходит в острый кончик. Рисуется с силой подводки: сначала поднимите «Подводку».")
                    onEdited: newValue => tab.model.wingLength = newValue
                }
                MakeupSlider {
                    objectName: "wingLiftSlider"
                    title: qsTr("Подъём")
                    enabled: tab.wingShapeEnabled
                    value: tab.model.wingLift
                    defaultValue: 50
                    colors: [Qt.rgba(0.6, 0.6, 0.6, 1), Qt.rgba(0.1, 0.1, 0.1, 1)]
                    help: qsTr("0 — кончик идёт по продолжению века, 100 — к концу брови.")
                    onEdited: newValue => tab.model.wingLift = newValue
                }
                MakeupSlider {
                    objectName: "wingWidthSlider"
                    title: qsTr("Ширина")
                    enabled: tab.wingShapeEnabled
                    value: tab.model.wingWidth
                    defaultValue: 50
                    colors: [Qt.rgba(0.6, 0.6, 0.6, 1), Qt.rgba(0.1, 0.1, 0.1, 1)]
                    help: qsTr("Толщина там, где стрелка отходит от века; вместе с ней утолщается подводка у внешнего угла.")
                    onEdited: newValue => tab.model.wingWidth = newValue
                }
            }
            MakeupSlider {
                objectName: "lashSlider"
                title: qsTr("Ресницы")
                value: tab.model.lashStrength
                colors: [Qt.rgba(0.6, 0.6, 0.6, 1), Qt.rgba(0.1, 0.1, 0.1, 1)]
                help: qsTr("Свои ресницы становятся гуще; кожа вокруг не темнеет.")
                onEdited: newValue => tab.model.lashStrength = newValue
            }
        }

        SectionHeader {
            objectName: "browsHeader"
            text: qsTr("Брови")
            open: tab.browsOpen
            active: tab.model.browStrength > 0
            onClicked: {
                tab.browsOpen = !tab.browsOpen;
                tab.preferences.setFlag("makeupSectionBrows", tab.browsOpen);
            }
        }
        ColumnLayout {
            objectName: "browsContent"
            visible: tab.browsOpen
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 6

            MakeupSlider {
                objectName: "browSlider"
                title: qsTr("Сила")
                value: tab.model.browStrength
                colors: [Qt.rgba(0.6, 0.6, 0.6, 1), Qt.rgba(0.2, 0.2, 0.2, 1)]
                help: qsTr("Брови гуще; кожа вокруг не темнеет.")
                onEdited: newValue => tab.model.browStrength = newValue
            }
        }

        SectionHeader {
            objectName: "faceHeader"
            text: qsTr("Лицо")
            open: tab.faceOpen
            active: tab.model.blushStrength > 0 || tab.model.contourStrength > 0
            onClicked: {
                tab.faceOpen = !tab.faceOpen;
                tab.preferences.setFlag("makeupSectionFace", tab.faceOpen);
            }
        }
        ColumnLayout {
            objectName: "faceContent"
            visible: tab.faceOpen
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 6

            ColorRow {
                objectName: "blushColorRow"
                title: qsTr("Румяна")
                label: qsTr("Цвет румян")
                value: tab.model.blushColor
                onEdited: newValue => tab.model.blushColor = newValue
            }
            MakeupSlider {
                objectName: "blushSlider"
                title: qsTr("Сила")
                value: tab.model.blushStrength
                colors: [Qt.rgba(0.5, 0.5, 0.5, 1), tab.model.blushColor]
                help: qsTr("Лёгкий цвет на скулах.")
                onEdited: newValue => tab.model.blushStrength = newValue
            }
            MakeupSlider {
                objectName: "contourSlider"
                title: qsTr("Контуринг")
                value: tab.model.contourStrength
                colors: [Qt.rgba(0.6, 0.6, 0.6, 1), Qt.rgba(0.2, 0.2, 0.2, 1)]
                help: qsTr("Мягкие тени под скулами, вдоль челюсти, на висках и по бокам носа: лицо выглядит уже, а фон не меняется.")
                onEdited: newValue => tab.model.contourStrength = newValue
            }
        }

        Label {
            objectName: "makeupLoadLine"
            Layout.fillWidth: true
            visible: text.length > 0
            text: tab.model.live.makeupLoad
            font.pixelSize: 11
            opacity: 0.7
            wrapMode: Text.Wrap
        }
    }

    Switch {
        objectName: "facePointsSwitch"
        text: qsTr("Показать точки лица")
        checked: tab.model.showFacePoints
        ToolTip.text: qsTr("Точки, по которым ложится макияж: видно, держатся ли они на лице в движении. Только в окне.")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        onToggled: {
            tab.model.showFacePoints = checked;
            checked = Qt.binding(() => tab.model.showFacePoints);
        }
    }

    Label {
        objectName: "facePointsLine"
        Layout.fillWidth: true
        visible: tab.model.showFacePoints
        text: tab.model.live.facePointsStatus
        font.pixelSize: 11
        opacity: 0.7
        wrapMode: Text.Wrap
    }
}
