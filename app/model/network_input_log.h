// The camera Log profiles the network source's Log development offers: their titles, the LUT file
// each expects, and what the user is told to fetch.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace tavrilo {

enum class InputLogProfile {
    custom,
    appleLog,
    appleLog2,
    samsungLog,
    xiaomiLog,
    filmicLogV2,
    filmicLogV2Legacy,
    filmicLogV3,
    filmicLogV3Plus,
};

inline constexpr std::array<InputLogProfile, 9> kInputLogProfiles = {InputLogProfile::custom,
                                                                     InputLogProfile::appleLog,
                                                                     InputLogProfile::appleLog2,
                                                                     InputLogProfile::samsungLog,
                                                                     InputLogProfile::xiaomiLog,
                                                                     InputLogProfile::filmicLogV2,
                                                                     InputLogProfile::filmicLogV2Legacy,
                                                                     InputLogProfile::filmicLogV3,
                                                                     InputLogProfile::filmicLogV3Plus};

QString rawValue(InputLogProfile profile);
std::optional<InputLogProfile> inputLogProfile(const QString& rawValue);
QString title(InputLogProfile profile);
QString guidance(InputLogProfile profile);
// The LUT file the profile's maker publishes; nothing for profiles that take any file.
std::optional<QString> expectedLUTFile(InputLogProfile profile);
// Why a file of this name is refused for the profile, or nothing.
std::optional<QString> importProblem(InputLogProfile profile, const QString& fileName);
// The maker's page and its LUT pack, each when the profile has one.
std::optional<QString> officialSource(InputLogProfile profile);
std::optional<QString> lutPack(InputLogProfile profile);

} // namespace tavrilo
