/*
 * Holds the fixed table that describes the 26 settings, and starts a settings object from its
 * defaults. A Setting's number is its index in both the table and the texts, so enum, rows and
 * settings file fields share one order. The record code takes each field's width from here and
 * finds a field's offset by adding up the widths before it. The Scale Background flag is written
 * and tested through the same function, so the table's default and scalesBackground agree on what
 * Yes looks like.
 */
#include "game_settings.h"

namespace kolabrix::config {

namespace {

// Shared by the six rate rows. The table copies it when first asked for, so that first call must
// come after this constant has been built.
const QString rateHelp = QStringLiteral(
    "The frame rate is the number of milliseconds in between painting the object on the screen.  "
    "The greater the frame rate, the slower the game will be, and vice versa.  The step rate is "
    "the number of pixels horisontally moved each time the object is painted, the greater the "
    "step rate, the faster the game will be and vice versa.");

// Moving a row or changing a width shifts the later fields of the settings file: with widths 10
// and 10 in front, TxtFactor starts at offset 20. An empty caption also matters beyond the
// display, as decodeSettingsRecord accepts line ends only in settings without one.
const std::array<SettingInfo, settingCount> &settingTable()
{
    // Built once, on the first call. Too many rows fail to compile, but too few leave blank rows
    // of width 0 at the end, so a new setting needs its row added by hand at its enum position.
    static const std::array<SettingInfo, settingCount> table{{
        {"TxtWidth", "Width", "640", 10, "The width of the Kolabrix window (default = 650)"},
        {"TxtHeight", "Height", "480", 10, "The height of the Kolabrix window (default = 490)"},
        {"TxtFactor", "Scale Factor", "1.3", 10,
         "The factor by which the character and the balls are scaled (default = 1.3)"},
        {"OptBack", "Scale Background", scaleBackgroundFlag(true), 1,
         "Do you want the background to be stretched out to the size of the window? "
         "(default = yes)"},
        {"TxtBackColour", "Background Colour", "0", 20,
         "The colour the background will be before the image has loaded, and if the image "
         "doesn't load (default = 0)"},
        {"TxtHarpHeadLength", "Harpoon Head Length", "9", 20,
         "The height in pixels of the head of the harpoon image.  Only change this if you change "
         "the harpoon image. (default = 9)"},
        {"TxtBackgroundFile", "Background File", "backgrounds.kxbf", 500, ""},
        {"TxtBallFrameRate", "Ball Frame Rate (milliseconds)", "140", 10, rateHelp},
        {"TxtBallStepRate", "Ball Step Rate (pixels)", "6", 10, rateHelp},
        {"TxtCharacterFrameRate", "Character Frame Rate (milliseconds)", "100", 10, rateHelp},
        {"TxtCharacterStepRate", "Character Step Rate (pixels)", "14", 10, rateHelp},
        {"TxtWeaponStepRate", "Weapon Step Rate", "30", 10, rateHelp},
        {"TxtWeaponFrameRate", "Weapon Frame Rate", "200", 10, rateHelp},
        {"TxtFrozenHarpoonHeadLength", "Frozen Harpoon Head Length", "7", 10,
         "The height in pixels of the head of the frozen harpoon image.  Only change this if you "
         "change the harpoon image. (default = 7)"},
        {"TxtHarpoonFrozenTime", "Harpoon Frozen Time", "7000", 100,
         "The time in milliseconds that the harpoon remains frozen after it hits the top (ONLY if "
         "that weapon is currently selected)"},
        {"TxtAbsoluteMaxWeapons", "Absolute Maximum No. Weapons", "50", 10,
         "The maximum harpoons that will ever be on the screen at one time (it is normally less "
         "that this maximum, depending on the level)"},
        {"TxtSoundFilename", "Sound File", "sounds.kxsf", 500, ""},
        {"TxtLevelFile", "Level:", "harlan.kxl", 500,
         "The name of the level file, or inbuilt level that will be run."},
        {"TxtSoundFile", "", "", 5000, ""},
        {"TxtBackgrounds", "", "", 5000,
         "Background images.  You can have as many as you like (one per line), you must however "
         "specify the relative directory Manually for it to work.  If the images are in the same "
         "directory as Kolabrix, no directory is needed.  eg. anImage.jpg, if using directories "
         "images/anImage.jpg, or ../anImage.jpg.  The files can either be .gif's, .jpeg's or "
         ".bmp's note:  Animated gifs can be used."},
        {"DirList", "Directory:", "", 500,
         "Choose the working directory  for this program.  It is strongly reccommended that you "
         "set this to the Kolabrix directory."},
        {"TxtFilename", "Filename", "Kolabrix.html", 200,
         "The filename you want these settings to be saved into.  It is reccommended, that you "
         "leave it as the default. (default = Kolabrix.html)"},
        {"TxtAltImages", "Alternate images", "", 200,
         "A kxbf (Kolabrix Background File) compatible file with a list of alternate images."},
        {"TxtBallType", "Ball Type file (optional)", "type.kxbt", 200,
         "A text file with information regarding the behaviour of the balls"},
        {"TxtIntro", "Intro Image", "images/intro.gif", 200, "The Intro screen image"},
        {"TxtEnd", "Finish Image", "images/end.gif", 200, "The Finish screen image"},
    }};
    return table;
}

} // namespace

// The reference stays valid until the program ends. The index is not checked, so a Setting made by
// settingAt must come from 0 to 25.
const SettingInfo &settingInfo(Setting setting)
{
    return settingTable()[settingIndex(setting)];
}

QString scaleBackgroundFlag(bool yes)
{
    return yes ? QStringLiteral("1") : QStringLiteral("0");
}

GameSettings::GameSettings()
{
    // DirList starts empty here, so whoever needs the start folder has to set it afterwards.
    for (int i = 0; i < settingCount; ++i)
        m_texts[i] = settingTable()[i].defaultText;
}

bool GameSettings::scalesBackground() const
{
    // The match is exact: "1" means Yes, while "0", an empty text or "yes" means No.
    return (*this)[Setting::OptBack] == scaleBackgroundFlag(true);
}

} // namespace kolabrix::config
