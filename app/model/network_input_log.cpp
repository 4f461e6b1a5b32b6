/*
 * Maps each Log profile to its stored text, its shown title and instructions, the LUT file name
 * its maker publishes, and the pages to fetch that file from. Every function is a switch over the
 * enumeration. inputLogProfile reverses rawValue by trying every entry of kInputLogProfiles, and
 * importProblem checks a chosen file name against expectedLUTFile. Titles of named profiles are
 * fixed strings; guidance, the custom title and the refusal message go through the InputLogProfile
 * translation context.
 */
#include "app/model/network_input_log.h"

#include <QCoreApplication>

namespace tavrilo {

namespace {
// Gives these free functions a translation context of their own, since they belong to no QObject
// class whose tr they could use.
QString tr(const char* text) { return QCoreApplication::translate("InputLogProfile", text); }
} // namespace

// inputLogProfile reads these strings back to find the profile, so changing one means text written
// with the old value no longer maps to any profile.
QString rawValue(InputLogProfile profile) {
    switch (profile) {
    case InputLogProfile::custom:
        return QStringLiteral("custom");
    case InputLogProfile::appleLog:
        return QStringLiteral("appleLog");
    case InputLogProfile::appleLog2:
        return QStringLiteral("appleLog2");
    case InputLogProfile::samsungLog:
        return QStringLiteral("samsungLog");
    case InputLogProfile::xiaomiLog:
        return QStringLiteral("xiaomiLog");
    case InputLogProfile::filmicLogV2:
        return QStringLiteral("filmicLogV2");
    case InputLogProfile::filmicLogV2Legacy:
        return QStringLiteral("filmicLogV2Legacy");
    case InputLogProfile::filmicLogV3:
        return QStringLiteral("filmicLogV3");
    case InputLogProfile::filmicLogV3Plus:
        return QStringLiteral("filmicLogV3Plus");
    }
    // Reached only for a value outside the listed enumerators; it yields an empty string.
    return {};
}

// Linear search over all nine profiles with case-sensitive equality. "AppleLog" does not match
// "appleLog" and gives nullopt, as does an empty or unknown text.
std::optional<InputLogProfile> inputLogProfile(const QString& text) {
    for (InputLogProfile profile : kInputLogProfiles)
        if (rawValue(profile) == text) return profile;
    return std::nullopt;
}

// Only the custom title is translated. The others name the profile as written and are returned
// unchanged in every language.
QString title(InputLogProfile profile) {
    switch (profile) {
    case InputLogProfile::custom:
        return tr("Свой LUT");
    case InputLogProfile::appleLog:
        return QStringLiteral("Apple Log");
    case InputLogProfile::appleLog2:
        return QStringLiteral("Apple Log 2");
    case InputLogProfile::samsungLog:
        return QStringLiteral("Samsung Log");
    case InputLogProfile::xiaomiLog:
        return QStringLiteral("Xiaomi Mi-Log");
    case InputLogProfile::filmicLogV2:
        return QStringLiteral("Filmic Log V2 · deLOG V2b");
    case InputLogProfile::filmicLogV2Legacy:
        return QStringLiteral("Filmic Log V2 · Legacy");
    case InputLogProfile::filmicLogV3:
        return QStringLiteral("Filmic Log V3 · iOS");
    case InputLogProfile::filmicLogV3Plus:
        return QStringLiteral("Filmic Log V3+ · ProRes");
    }
    return {};
}

// The text shown beside the profile's picker. Each entry names the file to import, and some also
// name a similar file that does not fit, so it matches the file name required by expectedLUTFile.
QString guidance(InputLogProfile profile) {
    switch (profile) {
    case InputLogProfile::custom:
        return tr("Выберите 3D LUT из Log вашей камеры в Rec.709 и укажите его выходную гамму.");
    case InputLogProfile::appleLog:
        return tr(
            "На Apple Developer скачайте Apple Log Profile и импортируйте LUT Apple Log → Rec.709. Может "
            "потребоваться вход. LUT для Apple Log 2 сюда не подходит.");
    case InputLogProfile::appleLog2:
        return tr(
            "На Apple Developer скачайте Apple Log 2 Profile и импортируйте LUT Apple Log 2 → Rec.709 с "
            "подходящим входным цветовым охватом. Может потребоваться вход. Это отдельный профиль, не "
            "Apple Log.");
    case InputLogProfile::samsungLog:
        return tr(
            "На Samsung Developer выберите Samsung Log to Rec709 3DLUT_v1.0.cube. Может потребоваться вход. "
            "Файл Log to Linear 1DLUT не подходит.");
    case InputLogProfile::xiaomiLog:
        return tr(
            "Распакуйте официальный пакет Xiaomi и выберите Mi-LogTo709_3DLUT.cube. Mi-Log_to_ACES_AP0.dctl "
            "выводит ACES AP0 и для этой проявки не подходит.");
    case InputLogProfile::filmicLogV2:
        return tr(
            "Для 8-битного Log V2 в Filmic Pro 6.16.2 и новее на iOS и Android: FiLMiC_deLog_V2b.cube из "
            "официального пакета.");
    case InputLogProfile::filmicLogV2Legacy:
        return tr(
            "Для Log V2 в Filmic Pro 6.16.1 и старее на iOS: FiLMiC_deLog_V2_legacy.cube из официального "
            "пакета.");
    case InputLogProfile::filmicLogV3:
        return tr(
            "Для 10-битного Log V3 на iOS: FiLMiC_deLog_V3.cube. Официальный пакет не содержит deLOG V3 для "
            "Android.");
    case InputLogProfile::filmicLogV3Plus:
        return tr(
            "Для ProRes Log V3+ на iOS: FiLMiC_deLogV3Plus_Neutral.cube. Варианты Muted и Vibrant добавляют "
            "творческий вид.");
    }
    return {};
}

// custom, appleLog and appleLog2 return nothing, which importProblem takes as "any file is
// accepted". Every other profile names exactly one file.
std::optional<QString> expectedLUTFile(InputLogProfile profile) {
    switch (profile) {
    case InputLogProfile::custom:
    case InputLogProfile::appleLog:
    case InputLogProfile::appleLog2:
        return std::nullopt;
    case InputLogProfile::samsungLog:
        return QStringLiteral("Samsung Log to Rec709 3DLUT_v1.0.cube");
    case InputLogProfile::xiaomiLog:
        return QStringLiteral("Mi-LogTo709_3DLUT.cube");
    case InputLogProfile::filmicLogV2:
        return QStringLiteral("FiLMiC_deLog_V2b.cube");
    case InputLogProfile::filmicLogV2Legacy:
        return QStringLiteral("FiLMiC_deLog_V2_legacy.cube");
    case InputLogProfile::filmicLogV3:
        return QStringLiteral("FiLMiC_deLog_V3.cube");
    case InputLogProfile::filmicLogV3Plus:
        return QStringLiteral("FiLMiC_deLogV3Plus_Neutral.cube");
    }
    return std::nullopt;
}

std::optional<QString> importProblem(InputLogProfile profile, const QString& fileName) {
    const auto expected = expectedLUTFile(profile);
    // The comparison ignores only case, so a name typed entirely in lower case still passes. The
    // whole string is compared, so a path, a renamed copy or the Muted or Vibrant variant of
    // filmicLogV3Plus is refused.
    if (!expected || fileName.compare(*expected, Qt::CaseInsensitive) == 0) return std::nullopt;
    // The expected name is inserted into the message, and the user is pointed to the custom
    // profile for any other LUT.
    return tr("Для этого профиля выберите файл %1 из официального пакета. Для другого LUT выберите «Свой "
              "LUT».")
        .arg(*expected);
}

// The makers' own sites: the exact pages and archives move, so the links land where they can be found.
std::optional<QString> officialSource(InputLogProfile profile) {
    // custom has no page, and appleLog and appleLog2 share one search page. The default branch
    // serves the four filmic profiles, filmicLogV2, filmicLogV2Legacy, filmicLogV3 and
    // filmicLogV3Plus.
    switch (profile) {
    case InputLogProfile::custom:
        return std::nullopt;
    case InputLogProfile::appleLog:
    case InputLogProfile::appleLog2:
        return QStringLiteral("https://developer.apple.com/download/all/?q=Apple%20Log");
    case InputLogProfile::samsungLog:
        return QStringLiteral("https://developer.samsung.com/");
    case InputLogProfile::xiaomiLog:
        return QStringLiteral("https://www.mi.com/global/");
    default:
        return QStringLiteral("https://www.filmicpro.com/");
    }
}

// Only xiaomiLog and the four filmic profiles have a pack page. Through the default branch,
// custom, appleLog, appleLog2 and samsungLog get nothing.
std::optional<QString> lutPack(InputLogProfile profile) {
    switch (profile) {
    case InputLogProfile::xiaomiLog:
        return QStringLiteral("https://www.mi.com/global/");
    case InputLogProfile::filmicLogV2:
    case InputLogProfile::filmicLogV2Legacy:
    case InputLogProfile::filmicLogV3:
    case InputLogProfile::filmicLogV3Plus:
        return QStringLiteral("https://www.filmicpro.com/");
    default:
        return std::nullopt;
    }
}

} // namespace tavrilo
