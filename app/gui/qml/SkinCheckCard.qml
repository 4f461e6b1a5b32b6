// The skin check's card in the face tab: the vectorscope with its zoom, the verdict rows of the
// newest check and, when the check proposes one, the tint fix. It measures nothing itself.
import QtQuick
import QtQuick.Controls
import Tavrilo

// Stacked by positioners, not layouts: a layout keeps the height a wrapped text had before the
// layout gave it its width, which left verdict rows hundreds of points tall or on top of each other.
Column {
    id: card

    required property AppModel model
    readonly property var check: model.live.skinCheck

    function hintKey(check) {
        return check.tintHintOnSkinZone ? "zones.skin.tint" : "tint";
    }

    function hueText(check) {
        if (check.hueZone === 0)
            return qsTr("Оттенок кожи: в норме");
        const drift = check.hueOffset > 0 ? qsTr("в жёлтый и зелёный") : qsTr("в пурпурный и красный");
        const offset = Math.abs(check.hueOffset);
        return qsTr("Оттенок кожи: уходит %1 на %2° (на вектороскопе %3°)").arg(drift).arg(offset.toFixed(0)).arg((offset / 1.4).toFixed(0));
    }

    function chromaText(check) {
        const x = (check.chromaRatio - 1) * 100;
        const amount = Math.abs(x) < 10 ? qsTr("как снято") : qsTr("%1% к снятому").arg((x > 0 ? "+" : "") + x.toFixed(0));
        if (check.chromaZone === 0)
            return qsTr("Насыщенность кожи: %1").arg(amount);
        const advice = x > 0 ? qsTr("кожа насыщеннее, чем снята: проверьте «Температуру» и «Насыщенность»") : qsTr("кожа бледнее, чем снята: проверьте «Насыщенность» и «Плотность»");
        return qsTr("Насыщенность кожи: %1 — %2").arg(amount).arg(advice);
    }

    function hintTitle(check) {
        const current = Math.trunc((card.model.revision, card.model.value(hintKey(check))));
        return current < check.tintHint ? qsTr("Ближе к пурпурному") : qsTr("Ближе к зелёному");
    }

    function hintDetail(check) {
        const first = check.tintHintReachesGreen ? qsTr("Исправит цвет кожи") : qsTr("Шаг к норме");
        const second = check.tintHintOnSkinZone ? qsTr("Оттенок кожи (зона «Кожа»)") : qsTr("Оттенок");
        return first + ": " + second + " " + check.tintHint;
    }

    // The newest result at the moment of the click, not the one the card was drawn from.
    function applyHint() {
        const newest = card.model.live.skinCheck;
        if (!newest || !newest.hasTintHint)
            return;
        card.model.setValue(newest.tintHint, hintKey(newest));
        card.model.refreshSkinCheck();
    }

    // The verdicts and the fix keep the room of their longest texts while the card shows, so the fix
    // button and everything below stay in place whether or not a face, a clipping row or a proposal
    // is there, and after the fix is pressed.
    readonly property var widestChecks: [1, -1].map(sign => ({
                    "hueZone": 1,
                    "hueOffset": 180 * sign,
                    "chromaZone": 1,
                    "chromaRatio": sign > 0 ? 10 : 0,
                    "tintHint": -100,
                    "tintHintReachesGreen": sign > 0,
                    "tintHintOnSkinZone": true
                }))

    function tallest(rooms) {
        let height = 0;
        for (let i = 0; i < rooms.count; ++i)
            height = Math.max(height, rooms.itemAt(i) ? rooms.itemAt(i).implicitHeight : 0);
        return height;
    }

    objectName: "skinCheckCard"
    spacing: 4

    component Caption: Label {
        width: parent.width
        font.pixelSize: 11
        wrapMode: Text.Wrap
    }

    component VerdictRow: Item {
        property int zone
        property alias text: rowText.text
        // The height of the row's longest verdict, so the rows below stay put when it changes.
        property real room: 0

        width: parent.width
        height: Math.max(rowText.implicitHeight, dot.y + dot.height, room)

        Rectangle {
            id: dot

            objectName: "zoneDot"
            y: 4
            width: 8
            height: 8
            radius: 4
            color: parent.zone === 0 ? "#34c759" : parent.zone === 1 ? "#ffcc00" : "#ff3b30"
        }

        Label {
            id: rowText

            objectName: "rowText"
            x: dot.width + 6
            width: parent.width - x
            font.pixelSize: 11
            wrapMode: Text.Wrap
        }
    }

    // Texts measured, never shown: the room the verdicts and the fix keep.
    component Room: Label {
        visible: false
        font.pixelSize: 11
        wrapMode: Text.Wrap
        Accessible.ignored: true
    }

    Caption {
        objectName: "legend"
        color: card.palette.placeholderText
        text: qsTr("Зелёная кожа — норма, жёлтая — заметный отлив, красная — сильный отлив или пересвет. Видно только здесь, в OBS не попадает.")
    }

    Row {
        spacing: 8

        VectorscopeView {
            objectName: "vectorscope"
            width: 180
            height: 180
            Accessible.name: qsTr("Вектороскоп")
            image: card.model.live.vectorscope
            zoom: card.model.vectorscopeZoomed ? 2 : 1
        }

        Button {
            objectName: "zoomToggle"
            width: 40
            checkable: true
            text: "×2"
            checked: card.model.vectorscopeZoomed
            onToggled: {
                card.model.vectorscopeZoomed = checked;
                checked = Qt.binding(() => card.model.vectorscopeZoomed);
            }
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: qsTr("Увеличить середину: цвета веб-камеры обычно неяркие")
        }
    }

    Item {
        objectName: "verdicts"
        width: card.width
        height: Math.max(verdictRows.height, card.tallest(verdictRooms) + 2 * verdictRows.spacing)

        Repeater {
            id: hueRooms

            model: card.widestChecks

            Room {
                required property var modelData
                width: card.width - 14
                text: card.hueText(modelData)
            }
        }

        Repeater {
            id: chromaRooms

            model: card.widestChecks

            Room {
                required property var modelData
                width: card.width - 14
                text: card.chromaText(modelData)
            }
        }

        Repeater {
            id: verdictRooms

            model: card.widestChecks

            Room {
                required property var modelData
                // A verdict's text is as wide as the row leaves it beside its dot.
                width: card.width - 14
                text: card.hueText(modelData) + "\n" + card.chromaText(modelData) + "\n" + qsTr("Пересвет на лице: %1%").arg(100)
            }
        }

        Column {
            id: verdictRows

            width: parent.width
            spacing: 4

            Caption {
                objectName: "noFace"
                visible: !card.check
                color: card.palette.placeholderText
                text: qsTr("Лицо не найдено")
            }

            VerdictRow {
                objectName: "hueRow"
                visible: !!card.check
                room: card.tallest(hueRooms)
                zone: card.check ? card.check.hueZone : 0
                text: card.check ? card.hueText(card.check) : ""
            }

            VerdictRow {
                objectName: "chromaRow"
                visible: !!card.check
                room: card.tallest(chromaRooms)
                zone: card.check ? card.check.chromaZone : 0
                text: card.check ? card.chromaText(card.check) : ""
            }

            VerdictRow {
                objectName: "clippingRow"
                visible: !!card.check && card.check.clippedShare > 0.01
                zone: 2
                text: card.check ? qsTr("Пересвет на лице: %1%").arg((card.check.clippedShare * 100).toFixed(0)) : ""
            }
        }
    }

    Item {
        objectName: "hintSlot"
        width: card.width
        height: Math.max(hintRows.height, hintButton.height + hintRows.spacing + card.tallest(hintRooms))

        Repeater {
            id: hintRooms

            model: card.widestChecks

            Room {
                required property var modelData
                width: card.width
                text: card.hintDetail(modelData)
            }
        }

        Column {
            id: hintRows

            width: parent.width
            spacing: 4

            Button {
                id: hintButton

                objectName: "hintButton"
                visible: !!card.check && card.check.hasTintHint
                width: parent.width
                height: 34
                highlighted: true
                text: visible ? card.hintTitle(card.check) : ""
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: visible ? card.hintDetail(card.check) : ""
                onClicked: card.applyHint()
            }

            Caption {
                objectName: "hintDetail"
                visible: !!card.check && card.check.hasTintHint
                color: card.palette.placeholderText
                text: visible ? card.hintDetail(card.check) : ""
            }
        }
    }
}
