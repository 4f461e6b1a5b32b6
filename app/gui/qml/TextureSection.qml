// The film texture laid over the frame: the built-in textures and my texture files as tiles, with
// favourites and a favourites-only filter, adding a file, the load notice, and while a texture is
// chosen its blend, amount and scale, and for a video its looping. The section keeps no state: every
// control shows the model's values and sends its changes to the model.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ColumnLayout {
    id: section

    required property AppModel model
    // The open panel; tests put their own in place.
    property var panels: FilePanels
    readonly property var builtinItems: model.visibleTextures.filter(item => !item.isFile)
    readonly property var fileItems: model.visibleTextures.filter(item => item.isFile)
    readonly property bool styleTexture: model.textureSource === 5 && model.textureFile.length > 0 && !model.myTextureFiles.includes(model.textureFile)

    // A selectable tile with its accessory in the bottom trailing corner, shown over the button.
    component Tile: Item {
        id: tile

        property string title
        property bool selected: false
        property bool disabled: false
        property string help
        property alias hovering: hover.hovered
        default property alias accessory: accessoryRow.data
        signal activated

        Layout.fillWidth: true
        Layout.minimumWidth: 10
        implicitHeight: 80

        HoverHandler {
            id: hover
        }

        AbstractButton {
            id: button
            objectName: "tileButton"
            anchors.fill: parent
            enabled: !tile.disabled
            hoverEnabled: true
            ToolTip.visible: tile.help.length > 0 && hovered
            ToolTip.text: tile.help
            onClicked: tile.activated()

            background: Rectangle {
                radius: 8
                color: tile.selected ? Qt.rgba(section.palette.highlight.r, section.palette.highlight.g, section.palette.highlight.b, 0.3) : Qt.rgba(0.5, 0.5, 0.5, tile.hovering ? 0.24 : 0.14)
                border.width: tile.selected ? 1.5 : 0
                border.color: section.palette.highlight
            }

            contentItem: Text {
                leftPadding: 10
                rightPadding: 10
                topPadding: 8
                bottomPadding: 8
                // Text.ElideMiddle does nothing on wrapped text: the name comes cut in its middle.
                text: ViewMath.middleElided(tile.title, font, width - leftPadding - rightPadding, 3)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                horizontalAlignment: Text.AlignLeft
                verticalAlignment: Text.AlignTop
                color: tile.disabled ? section.palette.placeholderText : section.palette.windowText
            }
        }

        RowLayout {
            id: accessoryRow
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 8
            anchors.bottomMargin: 6
            spacing: 8
        }
    }

    // The favourite toggle of a tile.
    component FavoriteStar: AbstractButton {
        id: star

        property bool isOn: false

        objectName: "favoriteStar"
        implicitWidth: implicitContentWidth
        implicitHeight: implicitContentHeight
        hoverEnabled: true
        ToolTip.visible: hovered
        ToolTip.text: isOn ? qsTr("Убрать из избранного") : qsTr("В избранное")
        contentItem: Text {
            text: star.isOn ? "\u2605" : "\u2606"
            color: star.isOn ? "#ffcc00" : section.palette.placeholderText
            font.pixelSize: 14
        }
        background: null
    }

    // One tile of the texture list.
    component ItemTile: Tile {
        id: itemTile

        required property var modelData

        objectName: "textureTile"
        title: !modelData.isFile ? modelData.title : modelData.isMissing ? qsTr("%1 — файл не найден").arg(modelData.name) : modelData.name
        selected: modelData.selected
        disabled: modelData.isMissing
        help: selected ? qsTr("Нажмите ещё раз, чтобы выключить текстуру") : ""
        onActivated: section.model.selectTextureItem(modelData.id)

        AbstractButton {
            objectName: "removeButton"
            implicitWidth: implicitContentWidth
            implicitHeight: implicitContentHeight
            visible: itemTile.modelData.isFile
            opacity: itemTile.hovering ? 1 : 0
            enabled: itemTile.hovering
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Убрать из списка. Сам файл останется на месте.")
            contentItem: SymbolGlyph {
                name: "xmark"
                font.pixelSize: 10
                color: section.palette.placeholderText
            }
            background: null
            onClicked: section.model.removeTextureItem(itemTile.modelData.id)
        }

        FavoriteStar {
            isOn: itemTile.modelData.favorite
            onClicked: section.model.toggleFavoriteTexture(itemTile.modelData.id)
        }
    }

    objectName: "textureSection"
    spacing: 8

    RowLayout {
        Label {
            text: qsTr("Текстуры")
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
    }

    Switch {
        objectName: "onlyFavoritesSwitch"
        text: qsTr("Только избранное")
        font.pixelSize: 11
        checked: section.model.onlyFavoriteTextures
        onToggled: {
            section.model.onlyFavoriteTextures = checked;
            checked = Qt.binding(() => section.model.onlyFavoriteTextures);
        }
    }

    Label {
        text: qsTr("Стандартные")
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: section.palette.placeholderText
    }

    GridLayout {
        objectName: "builtinGrid"
        Layout.fillWidth: true
        columns: 2
        columnSpacing: 8
        rowSpacing: 8

        Tile {
            objectName: "noTextureTile"
            title: qsTr("Без текстуры")
            selected: section.model.textureSource === 0
            onActivated: section.model.selectTexture(0)
        }

        Repeater {
            model: section.builtinItems
            delegate: ItemTile {
            }
        }
    }

    Label {
        visible: section.fileItems.length > 0
        text: qsTr("Мои текстуры")
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: section.palette.placeholderText
    }

    GridLayout {
        objectName: "fileGrid"
        Layout.fillWidth: true
        visible: section.fileItems.length > 0
        columns: 2
        columnSpacing: 8
        rowSpacing: 8

        Repeater {
            model: section.fileItems
            delegate: ItemTile {
            }
        }
    }

    Label {
        objectName: "noFavoritesText"
        Layout.fillWidth: true
        visible: section.model.onlyFavoriteTextures && section.model.visibleTextures.length === 0
        text: qsTr("В избранном пока ничего нет: отметьте текстуру звёздочкой.")
        font.pixelSize: 11
        color: section.palette.placeholderText
        wrapMode: Text.Wrap
    }

    Label {
        objectName: "styleTextureText"
        Layout.fillWidth: true
        visible: section.styleTexture
        text: qsTr("Сейчас включена своя текстура стиля")
        font.pixelSize: 11
        color: section.palette.placeholderText
        wrapMode: Text.Wrap
        HoverHandler {
            id: styleHover
        }
        ToolTip.visible: styleHover.hovered
        ToolTip.text: section.model.textureFile.split("/").pop()
    }

    Button {
        objectName: "addFileButton"
        text: qsTr("Добавить файл…")
        onClicked: {
            const file = section.panels.openFile(qsTr("Выберите картинку или видео для наложения"), [section.model.textureFileFilter]);
            if (file)
                section.model.useTextureFile(file);
        }
    }

    Label {
        objectName: "textureNotice"
        Layout.fillWidth: true
        visible: text.length > 0
        text: section.model.live.textureNotice
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: "orange"
        wrapMode: Text.Wrap
    }

    ColumnLayout {
        objectName: "textureSettings"
        Layout.fillWidth: true
        visible: section.model.textureSource !== 0
        spacing: 8

        RowLayout {
            Layout.fillWidth: true

            Label {
                text: qsTr("Наложение")
            }

            ComboBox {
                objectName: "blendPicker"
                Layout.fillWidth: true
                model: section.model.textureBlendTitles
                currentIndex: section.model.textureBlend
                onActivated: index => {
                    section.model.textureBlend = index;
                    currentIndex = Qt.binding(() => section.model.textureBlend);
                }
            }
        }

        Repeater {
            model: [{
                    "key": "textureAmount",
                    "title": qsTr("Интенсивность")
                }, {
                    "key": "textureScale",
                    "title": qsTr("Масштаб")
                }]
            delegate: ColumnLayout {
                id: labeled

                required property var modelData

                objectName: modelData.key + "Slider"
                Layout.fillWidth: true
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true

                    Label {
                        text: labeled.modelData.title
                    }

                    Item {
                        Layout.fillWidth: true
                    }

                    Label {
                        objectName: "sliderValue"
                        // Halves away from zero; the values are never negative.
                        text: Math.floor(section.model[labeled.modelData.key] + 0.5).toString()
                        // Digits of one width, so the label does not jump while dragging.
                        font.family: "DejaVu Sans Mono"
                        color: section.palette.placeholderText
                    }
                }

                Slider {
                    objectName: "slider"
                    Layout.fillWidth: true
                    from: 0
                    to: 100
                    stepSize: 1
                    value: section.model[labeled.modelData.key]
                    onMoved: {
                        section.model[labeled.modelData.key] = value;
                        value = Qt.binding(() => section.model[labeled.modelData.key]);
                    }
                }
            }
        }

        ColumnLayout {
            objectName: "videoControls"
            visible: section.model.live.textureIsVideo
            spacing: 4

            Switch {
                objectName: "loopSwitch"
                text: qsTr("Зациклить видео")
                checked: section.model.textureLoop
                onToggled: {
                    section.model.textureLoop = checked;
                    checked = Qt.binding(() => section.model.textureLoop);
                }
            }

            Button {
                objectName: "restartButton"
                visible: !section.model.textureLoop
                text: qsTr("Запустить с начала")
                onClicked: section.model.restartTexture()
            }
        }
    }

    Label {
        Layout.fillWidth: true
        text: qsTr("Своя картинка или видео ложится поверх кадра, как плёнка: выберите файл или перетащите его в окно. Зерно инструмента «Зерно» идёт поверх текстуры.")
        font.pixelSize: 11
        color: section.palette.placeholderText
        wrapMode: Text.Wrap
    }
}
