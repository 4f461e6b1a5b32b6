// The skin check's card in the face tab: the vectorscope with its zoom, the verdict rows of the
// newest check and, when the check proposes one, the tint fix. It measures nothing itself.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ColumnLayout {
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

    objectName: "skinCheckCard"
    spacing: 4

    // Texts take the card's width and wrap; their own one-line width must not widen the card.
    component Caption: Label {
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        font.pixelSize: 11
        wrapMode: Text.Wrap
    }

    component VerdictRow: RowLayout {
        property int zone
        property alias text: rowText.text

        Layout.fillWidth: true
        spacing: 6

        Rectangle {
            objectName: "zoneDot"
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 4
            implicitWidth: 8
            implicitHeight: 8
            radius: 4
            color: parent.zone === 0 ? "#34c759" : parent.zone === 1 ? "#ffcc00" : "#ff3b30"
        }

        Label {
            id: rowText

            objectName: "rowText"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            font.pixelSize: 11
            wrapMode: Text.Wrap
        }
    }

    Caption {
        objectName: "legend"
        color: card.palette.placeholderText
        text: qsTr("Зелёная кожа — норма, жёлтая — заметный отлив, красная — сильный отлив или пересвет. Видно только здесь, в OBS не попадает.")
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        VectorscopeView {
            objectName: "vectorscope"
            Layout.preferredWidth: 180
            Layout.preferredHeight: 180
            Accessible.name: qsTr("Вектороскоп")
            image: card.model.live.vectorscope
            zoom: card.model.vectorscopeZoomed ? 2 : 1
        }

        Button {
            objectName: "zoomToggle"
            Layout.alignment: Qt.AlignTop
            implicitWidth: 40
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

    Caption {
        objectName: "noFace"
        visible: !card.check
        color: card.palette.placeholderText
        text: qsTr("Лицо не найдено")
    }

    VerdictRow {
        objectName: "hueRow"
        visible: !!card.check
        zone: card.check ? card.check.hueZone : 0
        text: card.check ? card.hueText(card.check) : ""
    }

    VerdictRow {
        objectName: "chromaRow"
        visible: !!card.check
        zone: card.check ? card.check.chromaZone : 0
        text: card.check ? card.chromaText(card.check) : ""
    }

    VerdictRow {
        objectName: "clippingRow"
        visible: !!card.check && card.check.clippedShare > 0.01
        zone: 2
        text: card.check ? qsTr("Пересвет на лице: %1%").arg((card.check.clippedShare * 100).toFixed(0)) : ""
    }

    Button {
        objectName: "hintButton"
        visible: !!card.check && card.check.hasTintHint
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.preferredHeight: 34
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
