/*
 * Maps the five sidebar tabs to their stored raw texts and their translatable titles. fromRawValue
 * goes the other way by searching all() for the tab whose raw value matches the text.
 */
#include "app/gui/sidebar_tab.h"

namespace tavrilo::sidebar_tabs {

// One static array in picker order, built on first use and shared by every caller.
const std::array<SidebarTab, 5>& all() {
    static const std::array<SidebarTab, 5> tabs{SidebarTab::frame, SidebarTab::face, SidebarTab::makeup,
                                                SidebarTab::cinema, SidebarTab::styles};
    return tabs;
}

QString rawValue(SidebarTab tab) {
    switch (tab) {
    case SidebarTab::frame:
        return QStringLiteral("frame");
    case SidebarTab::face:
        return QStringLiteral("face");
    case SidebarTab::makeup:
        return QStringLiteral("makeup");
    case SidebarTab::cinema:
        return QStringLiteral("cinema");
    case SidebarTab::styles:
        return QStringLiteral("styles");
    }
    // Reached only for a value outside the five enumerators; the empty text it gives matches no
    // tab in fromRawValue.
    return {};
}

CatalogueTitle title(SidebarTab tab) {
    switch (tab) {
    case SidebarTab::frame:
        // QT_TRANSLATE_NOOP only marks the source text under the "SidebarTab" context, so the
        // title leaves here untranslated.
        return {"SidebarTab", QT_TRANSLATE_NOOP("SidebarTab", "Кадр")};
    case SidebarTab::face:
        return {"SidebarTab", QT_TRANSLATE_NOOP("SidebarTab", "Лицо")};
    case SidebarTab::makeup:
        return {"SidebarTab", QT_TRANSLATE_NOOP("SidebarTab", "Макияж")};
    case SidebarTab::cinema:
        return {"SidebarTab", QT_TRANSLATE_NOOP("SidebarTab", "Кино")};
    case SidebarTab::styles:
        return {"SidebarTab", QT_TRANSLATE_NOOP("SidebarTab", "Стили")};
    }
    return {};
}

std::optional<SidebarTab> fromRawValue(const QString& rawValue) {
    for (SidebarTab tab : all())
        if (sidebar_tabs::rawValue(tab) == rawValue) return tab;
    return std::nullopt;
}

} // namespace tavrilo::sidebar_tabs
