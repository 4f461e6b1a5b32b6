/*
 * Builds a widgets QPalette from a QML window's palette property. It starts from the application
 * palette, then looks up the active, inactive and disabled colour groups of the window's palette
 * object and copies each colour role found there by name. Roles that are missing, or that do not
 * convert to a colour, keep the application's value.
 */
#include "app/gui/app_palette.h"

#include <QColor>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QObject>
#include <QVariant>

namespace tavrilo {

QPalette paletteOfWindow(const QObject& window) {
    QPalette palette = QGuiApplication::palette();
    const auto* shown = window.property("palette").value<QObject*>();
    if (!shown) return palette;
    const std::pair<const char*, QPalette::ColorGroup> groups[] = {
        {"active", QPalette::Active}, {"inactive", QPalette::Inactive}, {"disabled", QPalette::Disabled}};
    // The QML colour groups name their colours as the roles, in lower camel case ("windowText").
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    for (const auto& [name, group] : groups) {
        const auto* colours = shown->property(name).value<QObject*>();
        if (!colours) continue;
        for (int i = 0; i < roles.keyCount(); ++i) {
            const auto role = QPalette::ColorRole(roles.value(i));
            // NoRole and the NColorRoles count are keys of the enum but not roles that can be set.
            if (role == QPalette::NoRole || role >= QPalette::NColorRoles) continue;
            QByteArray property(roles.key(i));
            // Role keys are upper camel case: "WindowText" becomes "windowText", the QML group's
            // property name.
            property[0] = char(QChar::toLower(property[0]));
            const QVariant colour = colours->property(property.constData());
            if (colour.canConvert<QColor>()) palette.setColor(group, role, colour.value<QColor>());
        }
    }
    return palette;
}

} // namespace tavrilo
