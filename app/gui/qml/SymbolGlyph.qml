// A named symbol drawn as one text glyph of the application's fonts. The tool catalogue and the
// action bar name their symbols; this is the one place that turns a name into a character.
import QtQuick

Text {
    id: root

    property string name

    function glyph(name) {
        switch (name) {
        case "plusminus.circle":
            return "\u00B1";
        case "person.crop.circle.badge.checkmark":
            return "\u263A";
        case "circle.lefthalf.filled":
            return "\u25D0";
        case "sun.max":
            return "\u2600";
        case "sun.max.trianglebadge.exclamationmark":
            return "\u26A0";
        case "moon":
            return "\u263E";
        case "circle.bottomhalf.filled":
            return "\u25D2";
        case "thermometer.medium":
            return "\u2103";
        case "drop.halffull":
            return "\u25D3";
        case "drop.fill":
            return "\u25CF";
        case "paintpalette":
            return "\u2742";
        case "circle.dashed":
            return "\u25CC";
        case "triangle":
            return "\u25B3";
        case "square.grid.3x3.square":
            return "\u25A6";
        case "sun.haze":
            return "\u263C";
        case "circle.circle":
            return "\u25CE";
        case "aqi.medium":
            return "\u2059";
        case "xmark":
            return "\u2715";
        case "arrow.counterclockwise":
            return "\u21BA";
        case "checkmark.circle.badge.plus":
            return "\u2295";
        case "checkmark":
            return "\u2713";
        case "arrow.down.circle.fill":
            return "\u2B07";
        case "gearshape":
            return "\u2699";
        case "info.circle":
            return "\u24D8";
        case "cube":
            return "\u25A3";
        case "photo.on.rectangle.angled":
            return "\u25A8";
        case "xmark.circle.fill":
            return "\u2297";
        case "star":
            return "\u2606";
        case "star.fill":
            return "\u2605";
        case "trash":
            return "\u2715";
        case "lightbulb.fill":
            return "\u2736";
        case "wand.and.stars":
            return "\u2747";
        }
        return "";
    }

    text: glyph(root.name)
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
