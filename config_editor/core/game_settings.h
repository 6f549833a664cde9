#pragma once

#include <QString>

#include <array>

namespace kolabrix::config {

// The 26 settings in record order: the order of the settings file's fields. Each is named after
// the control that shows it.
enum class Setting {
    TxtWidth,
    TxtHeight,
    TxtFactor,
    OptBack,
    TxtBackColour,
    TxtHarpHeadLength,
    TxtBackgroundFile,
    TxtBallFrameRate,
    TxtBallStepRate,
    TxtCharacterFrameRate,
    TxtCharacterStepRate,
    TxtWeaponStepRate,
    TxtWeaponFrameRate,
    TxtFrozenHarpoonHeadLength,
    TxtHarpoonFrozenTime,
    TxtAbsoluteMaxWeapons,
    TxtSoundFilename,
    TxtLevelFile,
    TxtSoundFile,
    TxtBackgrounds,
    DirList,
    TxtFilename,
    TxtAltImages,
    TxtBallType,
    TxtIntro,
    TxtEnd,
};

inline constexpr int settingCount = 26;

constexpr int settingIndex(Setting setting)
{
    return static_cast<int>(setting);
}

constexpr Setting settingAt(int index)
{
    return static_cast<Setting>(index);
}

// What the windows show of a setting and how wide its field in the settings file is.
struct SettingInfo
{
    QString control;     // objectName of the control that shows it
    QString caption;     // the label left of the control; empty for the two list texts
    QString defaultText; // the working directory's default is the start folder, set at run time
    int width = 0;       // characters kept by the settings file
    QString help;        // the help label right of the control; empty where there is none
};

const SettingInfo &settingInfo(Setting setting);

// The Scale Background choice as every file writes it.
QString scaleBackgroundFlag(bool yes);

// The current texts of all settings. Setting 4 holds its flag, "1" for Yes; any other text
// (as a settings file may hold) means No.
class GameSettings
{
public:
    GameSettings();

    const QString &operator[](Setting setting) const { return m_texts[settingIndex(setting)]; }
    QString &operator[](Setting setting) { return m_texts[settingIndex(setting)]; }

    bool scalesBackground() const;

    bool operator==(const GameSettings &other) const = default;

private:
    std::array<QString, settingCount> m_texts;
};

} // namespace kolabrix::config
