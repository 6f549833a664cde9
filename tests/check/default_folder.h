#pragma once

#include "applet_page.h"
#include "ball_type_block.h"
#include "game_settings.h"
#include "level_fields.h"
#include "level_lines.h"
#include "list_files.h"
#include "newline.h"
#include "scenario_file.h"
#include "test_files.h"
#include "text_file.h"

#include <QDir>
#include <QStringList>

namespace kolabrix::testing {

inline QStringList defaultLevelTexts()
{
    QStringList texts;
    for (const level_maker::FieldTexts &field : level_maker::levelFields())
        texts.append(field.defaultText);
    return texts;
}

inline QStringList defaultBallTexts()
{
    QStringList texts;
    for (const level_maker::FieldTexts &field : level_maker::ballFields())
        texts.append(field.defaultText);
    return texts;
}

// The body of a ball type file with a default simple and a default extended block, as two
// presses of "Add" leave it.
inline QString defaultBallTypeBody()
{
    balltypes::BallTypeValues values = balltypes::defaultBallTypeValues();
    const QString simple = balltypes::ballTypeBlock(values);
    values.extended = true;
    return simple + newline() + balltypes::ballTypeBlock(values);
}

// Writes into `folder` what the three programs write from their defaults: the page and both
// lists of the config editor (one background and one sound added with its buttons), a scenario
// of a level without and one with ball drop and a ball, and a ball type file of a simple and an
// extended block; and the files these name, images and sounds as empty stand-ins.
inline bool writeDefaultGameFolder(const QString &folder)
{
    using namespace kolabrix::config;
    const GameSettings settings;
    const QDir dir(folder);
    bool ok = writeBytes(dir.filePath(settings[Setting::TxtFilename]), composePage(settings));

    const QString background = QStringLiteral("images/back.gif");
    const QString sound = QStringLiteral("sounds/start.wav");
    ok = ok
         && writeBytes(dir.filePath(listFileName(settings[Setting::TxtBackgroundFile],
                                                 backgroundListExtension())),
                       listFileBytes(toFileBytes(backgroundEntry(background))));
    const QString code = soundEventCode(soundEventCaptions().first());
    ok = ok
         && writeBytes(dir.filePath(listFileName(settings[Setting::TxtSoundFilename],
                                                 soundListExtension())),
                       listFileBytes(toFileBytes(soundEntry(code, sound))));

    const QString levels = QStringList{level_maker::levelLine(defaultLevelTexts(), false),
                                       level_maker::levelLine(defaultLevelTexts(), true),
                                       level_maker::ballLine(defaultBallTexts())}
                               .join(u'\n');
    level_maker::ScenarioWriter scenario(level_maker::defaultScenarioHeader(), levels.size());
    scenario.addLevels(levels, u'\n');
    ok = ok && writeBytes(dir.filePath(settings[Setting::TxtLevelFile]), scenario.bytes());

    const balltypes::FileFrame frame = balltypes::ballTypeFileFrame();
    ok = ok
         && writeBytes(dir.filePath(settings[Setting::TxtBallType]),
                       frame.before + toFileBytes(defaultBallTypeBody()) + frame.after);

    QStringList named{settings[Setting::TxtIntro], settings[Setting::TxtEnd], background, sound};
    const balltypes::BallTypeValues values = balltypes::defaultBallTypeValues();
    for (int size = values.simple[2].toInt(); size <= values.simple[3].toInt(); ++size)
        named.append(values.simple[4] + u'-' + QString::number(size) + values.simple[5]);
    for (const QString &name : named) {
        ok = ok && dir.mkpath(QFileInfo(dir.filePath(name)).path())
             && writeBytes(dir.filePath(name), QByteArray());
    }
    return ok;
}

} // namespace kolabrix::testing
