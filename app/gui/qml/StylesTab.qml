// The sidebar's styles tab: the saved looks in three groups (favourites, standard, the user's own),
// applied by a click and turned off by another, with import, export, rename and delete; the LUT
// section; saving the live look as a style and resetting it; the look from a reference picture. The
// tab keeps no state: the rename and delete dialogs belong to the sidebar (`shell`), the save sheet
// to the main window.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ColumnLayout {
    id: tab

    required property AppModel model
    // The sidebar: its `renaming`, `newName` and `deleting` open its dialogs.
    required property var shell
    // Open and save panels; tests put their own in place.
    property var panels: FilePanels

    readonly property var visibleStyles: tab.model.visibleStyles
    readonly property var favoriteIDs: tab.model.favoriteStyles
    readonly property var favoriteGroup: tab.visibleStyles.filter(s => tab.isFavorite(s))
    readonly property var standardGroup: tab.visibleStyles.filter(s => !tab.isFavorite(s) && s.isStandard)
    readonly property var myGroup: tab.visibleStyles.filter(s => !tab.isFavorite(s) && !s.isStandard)
    readonly property bool hasUserStyles: tab.model.styles.some(s => !s.isStandard)
    readonly property color secondary: tab.palette.placeholderText
    readonly property color appliedFill: Qt.rgba(tab.palette.highlight.r, tab.palette.highlight.g, tab.palette.highlight.b, 0.14)
    readonly property color rowFill: Qt.rgba(1, 1, 1, 0.035)

    // One tip for every row, moved to the row under the pointer; none when there is nothing to add.
    function hover(item, inside, text) {
        if (inside && text.length > 0) {
            rowTip.parent = item;
            rowTip.text = text;
            rowTip.open();
        } else if (rowTip.parent === item) {
            rowTip.close();
        }
    }

    // The star of a row under the keyboard focus: the row moves to another group, the focus with it
    // once the list is rebuilt and its new group shows.
    function toggleFavoriteFromKeyboard(style) {
        tab.model.toggleFavoriteStyle(style);
        Qt.callLater(() => {
            const rows = tab.rowsOf(styleList);
            for (let i = 0; i < rows.length; ++i) {
                if (rows[i].modelData.url === style.url)
                    rows[i].focusStar();
            }
        });
    }

    function isFavorite(style) {
        return tab.favoriteIDs.indexOf(style.preferenceID) >= 0;
    }

    function isApplied(style) {
        const applied = tab.model.appliedStyle;
        return !!applied && applied.url === style.url && applied.name === style.name && applied.isStandard === style.isStandard;
    }

    // The preview colours by the file's name alone, so a user file named like a standard style
    // shows its colours.
    function styleColors(style) {
        const file = style.url.substring(style.url.lastIndexOf("/") + 1);
        const point = file.lastIndexOf(".");
        const base = point > 0 ? file.substring(0, point) : file;
        const a = (c, alpha) => Qt.rgba(c.r, c.g, c.b, alpha);
        const blue = "#0a84ff", mint = "#63e6e2", gray = "#8e8e93", brown = "#ac8e68", white = "#ffffff";
        const black = "#000000", orange = "#ff9f0a", indigo = "#5e5ce6", purple = "#bf5af2";
        const pink = "#ff375f", teal = "#40c8e0", yellow = "#ffd60a", red = "#ff453a";
        switch (base) {
        case "Standard":
            return [a(Qt.color(blue), 0.7), mint];
        case "SoftBase":
            return [gray, a(Qt.color(brown), 0.6), a(Qt.color(white), 0.8)];
        case "DarkChocolate":
            return [black, brown, a(Qt.color(orange), 0.8)];
        case "Kino303":
            return [indigo, purple, orange];
        case "Kino303Makeup":
            return [indigo, pink, orange];
        case "WhiteSkin":
            return [a(Qt.color(purple), 0.65), a(Qt.color(pink), 0.5), white];
        case "KinoSoft":
            return [a(Qt.color(blue), 0.6), teal, a(Qt.color(yellow), 0.65)];
        case "Style911":
            return [black, red, orange];
        case "RedEdy":
            return [Qt.rgba(0.32, 0.08, 0.13, 1), red, orange];
        case "TealHour":
            return [Qt.rgba(0.06, 0.27, 0.28, 1), teal, mint];
        }
        return [gray, a(tab.secondary, 0.6)];
    }

    // The row or LUT an import just added: scrolled into view (marked by the row itself). An import
    // finishes when the library reports it, and a drop opens this tab only after it.
    function revealImported() {
        if (tab.model.importedLUT.length > 0) {
            tab.shell.reveal(lutSection);
            return;
        }
        const url = tab.model.importedStyle;
        if (url.length === 0)
            return;
        const rows = tab.rowsOf(styleList);
        for (let i = 0; i < rows.length; ++i) {
            if (rows[i].modelData.url === url) {
                tab.shell.reveal(rows[i]);
                return;
            }
        }
    }

    function rowsOf(item) {
        let found = [];
        for (let i = 0; i < item.children.length; ++i) {
            const c = item.children[i];
            found = c.objectName === "styleRow" ? found.concat([c]) : found.concat(tab.rowsOf(c));
        }
        return found;
    }

    Connections {
        target: tab.model
        function onImportedChanged() {
            tab.revealImported();
        }
    }
    Component.onCompleted: tab.revealImported()

    function importStyle() {
        const file = tab.panels.openFile(qsTr("Импорт стиля"), [qsTr("Стили (*.json)")]);
        if (file)
            tab.model.importStyle(file);
    }

    function exportStyle(style) {
        const file = tab.panels.saveFile(qsTr("Экспорт стиля"), style.name + ".json", [qsTr("Стили (*.json)")]);
        if (file)
            tab.model.exportStyle(style, file);
    }

    // With no style: the live look, named after the applied style or "Tavrilo".
    function exportLUT(style) {
        const applied = tab.model.appliedStyle;
        const base = style ? style.name : (applied ? applied.name : "Tavrilo");
        const file = tab.panels.saveFile(qsTr("Экспорт в LUT"), base + ".cube", [qsTr("LUT (*.cube)")]);
        if (file)
            tab.model.exportLUT(style ? style : null, file);
    }

    objectName: "stylesTab"
    spacing: 14

    RowLayout {
        Layout.fillWidth: true

        Label {
            text: qsTr("Стили")
            font.bold: true
            font.pixelSize: 15
        }

        Item {
            Layout.fillWidth: true
        }

        // Always in its place: work on a large style file (an import, an export, a rename, a delete, a
        // look baked into a LUT) or the listing of a large styles folder shows here.
        BusyIndicator {
            objectName: "libraryBusy"
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            padding: 0
            running: tab.model.isLibraryBusy
        }

        Button {
            objectName: "importStyleButton"
            flat: true
            padding: 0
            palette.buttonText: tab.palette.highlight
            text: qsTr("Импорт…")
            onClicked: tab.importStyle()
        }
    }

    ColumnLayout {
        id: styleList
        objectName: "styleList"
        Layout.fillWidth: true
        spacing: 2

        Switch {
            objectName: "onlyFavoritesSwitch"
            Layout.bottomMargin: 4
            text: qsTr("Только избранное")
            font.pixelSize: 11
            checked: tab.model.onlyFavoriteStyles
            onToggled: {
                tab.model.onlyFavoriteStyles = checked;
                checked = Qt.binding(() => tab.model.onlyFavoriteStyles);
            }
        }

        Label {
            objectName: "noFavoritesHint"
            Layout.fillWidth: true
            visible: tab.visibleStyles.length === 0
            text: qsTr("В избранном пока ничего нет: отметьте стиль звёздочкой.")
            font.pixelSize: 11
            color: tab.secondary
            wrapMode: Text.Wrap
        }

        // Always in its place, so the list below never moves when a style is chosen or turned off.
        Button {
            objectName: "turnStyleOffButton"
            Layout.bottomMargin: 4
            enabled: tab.model.canTurnStyleOff
            text: qsTr("Выключить стиль")
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTr("Вернуть значения, которые были до стиля, вместе с макияжем, бокэ и текстурой. Правки поверх стиля пропадут.")
            onClicked: tab.model.turnStyleOff()
        }

        Repeater {
            model: [
                {
                    "id": "favorites",
                    "title": qsTr("Избранное")
                },
                {
                    "id": "standard",
                    "title": qsTr("Стандартные")
                },
                {
                    "id": "mine",
                    "title": qsTr("Мои стили")
                }
            ]

            delegate: ColumnLayout {
                id: group

                required property var modelData
                readonly property var styles: modelData.id === "favorites" ? tab.favoriteGroup : modelData.id === "standard" ? tab.standardGroup : tab.myGroup

                objectName: "group_" + modelData.id
                Layout.fillWidth: true
                Layout.bottomMargin: visible ? 8 : 0
                visible: group.styles.length > 0
                spacing: 2

                Label {
                    objectName: "groupHeading"
                    Layout.bottomMargin: 2
                    text: group.modelData.title
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: tab.secondary
                }

                // Rows are plain items placed by anchors: a list of a few hundred styles is built
                // when the tab opens, and layouts per row would cost most of that time.
                Column {
                    Layout.fillWidth: true
                    spacing: 2

                    Repeater {
                        model: group.styles

                        delegate: Rectangle {
                            id: row

                            required property var modelData
                            readonly property bool applied: tab.isApplied(modelData)
                            readonly property var colors: tab.styleColors(modelData)
                            readonly property bool favorite: tab.isFavorite(modelData)

                            objectName: "styleRow"
                            width: parent.width
                            height: 30
                            radius: 6
                            color: applied ? tab.appliedFill : tab.rowFill
                            // The keyboard's way to a style: Return, Enter or Space applies it or
                            // turns it off, the menu key or Shift+F10 opens its menu.
                            activeFocusOnTab: true
                            Accessible.role: Accessible.Button
                            Accessible.name: row.modelData.title
                            Accessible.selected: row.applied
                            Keys.onPressed: event => {
                                if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)))
                                    styleMenu.openFor(row.modelData, row);
                                else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                                    tab.model.toggleStyle(row.modelData);
                                else
                                    return;
                                event.accepted = true;
                            }

                            function focusStar() {
                                starButton.forceActiveFocus(Qt.TabFocusReason);
                            }

                            // The row an import just added, until a style is applied or the next
                            // import: a bar at its leading edge, unlike the focus ring and the tint
                            // of the applied style.
                            Rectangle {
                                objectName: "importedMark"
                                x: 2
                                anchors.verticalCenter: parent.verticalCenter
                                width: 3
                                height: parent.height - 10
                                radius: 1.5
                                visible: row.modelData.url === tab.model.importedStyle
                                color: tab.palette.highlight
                            }

                            MouseArea {
                                id: area

                                objectName: "styleButton"
                                anchors.fill: parent
                                anchors.rightMargin: star.width + 8
                                acceptedButtons: Qt.LeftButton | Qt.RightButton
                                hoverEnabled: true
                                // The name as a tip only where the row cuts it.
                                onContainsMouseChanged: tab.hover(area, containsMouse, row.applied ? qsTr("Нажмите ещё раз, чтобы выключить стиль") : styleName.truncated ? row.modelData.title : "")
                                onClicked: mouse => {
                                    if (mouse.button === Qt.RightButton)
                                        styleMenu.openFor(row.modelData);
                                    else
                                        tab.model.toggleStyle(row.modelData);
                                }
                                onPressAndHold: styleMenu.openFor(row.modelData)
                            }

                            Rectangle {
                                id: preview

                                objectName: "colorPreview"
                                x: 8
                                anchors.verticalCenter: parent.verticalCenter
                                width: 28
                                height: 7
                                radius: 3.5
                                Accessible.ignored: true
                                gradient: Gradient {
                                    orientation: Gradient.Horizontal

                                    GradientStop {
                                        position: 0
                                        color: row.colors[0]
                                    }
                                    GradientStop {
                                        position: row.colors.length > 2 ? 0.5 : 1
                                        color: row.colors[1]
                                    }
                                    GradientStop {
                                        position: 1
                                        color: row.colors[row.colors.length - 1]
                                    }
                                }
                            }

                            Text {
                                id: styleName

                                objectName: "styleName"
                                anchors.left: preview.right
                                anchors.leftMargin: 9
                                anchors.right: mark.visible ? mark.left : star.left
                                anchors.rightMargin: 9
                                anchors.verticalCenter: parent.verticalCenter
                                text: row.modelData.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.pixelSize: 12
                                font.weight: row.applied ? Font.DemiBold : Font.Normal
                                color: tab.palette.windowText
                            }

                            SymbolGlyph {
                                id: mark

                                objectName: "appliedMark"
                                anchors.right: star.left
                                anchors.rightMargin: 9
                                anchors.verticalCenter: parent.verticalCenter
                                visible: row.applied
                                name: "checkmark"
                                font.pixelSize: 11
                                font.bold: true
                                color: tab.palette.highlight
                                Accessible.ignored: true
                            }

                            SymbolGlyph {
                                id: star

                                objectName: "favoriteStar"
                                anchors.right: parent.right
                                anchors.rightMargin: 8
                                anchors.verticalCenter: parent.verticalCenter
                                name: row.favorite ? "star.fill" : "star"
                                font.pixelSize: 13
                                color: row.favorite ? "#ffd60a" : tab.secondary

                                MouseArea {
                                    id: starButton

                                    objectName: "favoriteStarButton"
                                    anchors.fill: parent
                                    anchors.margins: -4
                                    activeFocusOnTab: true
                                    Accessible.role: Accessible.CheckBox
                                    Accessible.name: qsTr("Избранное")
                                    Accessible.checked: row.favorite
                                    Keys.onPressed: event => {
                                        if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter && event.key !== Qt.Key_Space)
                                            return;
                                        event.accepted = true;
                                        tab.toggleFavoriteFromKeyboard(row.modelData);
                                    }
                                    onClicked: tab.model.toggleFavoriteStyle(row.modelData)
                                }
                            }
                        }
                    }
                }
            }
        }

        Label {
            objectName: "myStylesHeading"
            visible: !tab.model.onlyFavoriteStyles && !tab.hasUserStyles
            text: qsTr("Мои стили")
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: tab.secondary
        }

        Label {
            objectName: "myStylesHint"
            Layout.fillWidth: true
            visible: !tab.model.onlyFavoriteStyles && !tab.hasUserStyles
            text: qsTr("Своих стилей пока нет: настройте кадр и нажмите «Сохранить стиль…».")
            font.pixelSize: 11
            color: tab.secondary
            wrapMode: Text.Wrap
        }
    }

    LutSection {
        id: lutSection

        Layout.fillWidth: true
        model: tab.model
        panels: tab.panels
        onExportRequested: tab.exportLUT(null)
    }

    // Side by side when both fit the column, one above the other in a language where they do not.
    GridLayout {
        id: styleButtons

        readonly property bool sideBySide: saveStyleButton.implicitWidth + resetStyleButton.implicitWidth + columnSpacing <= width

        Layout.fillWidth: true
        columns: sideBySide ? 2 : 1

        Button {
            id: saveStyleButton

            objectName: "saveStyleButton"
            text: qsTr("Сохранить стиль…")
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTr("Стиль хранит цвет, зоны и защиту кожи, макияж, бокэ, шумоподавление и текстуру. Экспозиция и баланс белого остаются настройкой камеры.")
            onClicked: tab.model.isSavingStyle = true
        }

        Button {
            id: resetStyleButton

            objectName: "resetStyleButton"
            Layout.fillWidth: styleButtons.sideBySide
            Layout.maximumWidth: implicitWidth
            Layout.alignment: styleButtons.sideBySide ? Qt.AlignRight : Qt.AlignLeft
            text: qsTr("Сбросить стиль")
            onClicked: tab.model.resetStyle()
        }
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: tab.palette.mid
    }

    ReferenceSection {
        Layout.fillWidth: true
        model: tab.model
        panels: tab.panels
    }

    ToolTip {
        id: rowTip

        objectName: "rowTip"
        delay: 600
    }

    // One menu for every row, opened for the row's style.
    Menu {
        id: styleMenu

        property var style: null

        // At the pointer, or under the row when the keyboard opens it.
        function openFor(style, row) {
            styleMenu.style = style;
            if (row)
                styleMenu.popup(row, 8, row.height);
            else
                styleMenu.popup();
        }

        objectName: "styleMenu"

        MenuItem {
            objectName: "renameItem"
            text: qsTr("Переименовать…")
            visible: !!styleMenu.style && !styleMenu.style.isStandard
            height: visible ? implicitHeight : 0
            onTriggered: {
                tab.shell.newName = styleMenu.style.name;
                tab.shell.renaming = styleMenu.style;
            }
        }

        MenuItem {
            objectName: "exportItem"
            text: qsTr("Экспортировать…")
            onTriggered: tab.exportStyle(styleMenu.style)
        }

        MenuItem {
            objectName: "exportLUTItem"
            text: qsTr("Экспортировать в LUT…")
            onTriggered: tab.exportLUT(styleMenu.style)
        }

        MenuSeparator {
            visible: !!styleMenu.style && !styleMenu.style.isStandard
            height: visible ? implicitHeight : 0
        }

        MenuItem {
            objectName: "deleteItem"
            text: qsTr("Удалить…")
            // The destructive colour, also where the item is highlighted.
            palette.windowText: "#ff453a"
            palette.text: "#ff453a"
            palette.highlightedText: "#ff453a"
            visible: !!styleMenu.style && !styleMenu.style.isStandard
            height: visible ? implicitHeight : 0
            onTriggered: tab.shell.deleting = styleMenu.style
        }
    }
}
