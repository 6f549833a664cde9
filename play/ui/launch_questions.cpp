/*
 * Holds the yes-or-no questions and the plain boxes around a launch, all shown through the one
 * prompter. The two questions gather their findings first and return true without a box when there
 * are none; otherwise only an explicit Yes lets the launch go on. The report functions just tell
 * and return nothing.
 */
#include "launch_questions.h"

#include "game_launch.h"
#include "newline.h"
#include "code_origin.h"
#include "prompter.h"

#include <algorithm>

namespace kolabrix::play {

bool launchDespiteErrors(const QString &folder, const QString &pageName)
{
    // Keeps the box short: seven errors give five lines and "and 2 more errors", six give five and
    // "and 1 more error".
    constexpr qsizetype listed = 5;
    const QStringList errors = gameFolderErrors(folder, pageName);
    if (errors.isEmpty())
        return true;
    QString note = QStringLiteral("Note:  The game cannot read these as meant:");
    // The minimum matters because first() must not be asked for more entries than the list has.
    for (const QString &error : errors.first(std::min(listed, errors.size())))
        note += newline() + error;
    if (const qsizetype more = errors.size() - listed; more > 0)
        note += newline() + QStringLiteral("and ") + QString::number(more)
                + (more == 1 ? QStringLiteral(" more error") : QStringLiteral(" more errors"));
    // Yes is the default here, unlike in the question about outside code.
    return prompter().message(QStringLiteral("Do you want to launch Kolabrix with errors in its files?")
                                  + newline() + note,
                              QStringLiteral("Launch Kolabrix?"), Prompter::Icon::Question,
                              Prompter::Buttons::YesNo, Prompter::Answer::Yes)
           == Prompter::Answer::Yes;
}

bool launchDespiteOutsideCode(const QString &folder, const QString &pageName)
{
    const QStringList places = codeFromOutside(folder, pageName);
    if (places.isEmpty())
        return true;
    QString note = QStringLiteral("Note:  The page runs code from outside the game folder, with your rights:");
    // Every place is listed, with no cut as for errors, so the user sees all that would run.
    for (const QString &place : places)
        note += newline() + place;
    return prompter().message(QStringLiteral("Do you want to launch Kolabrix with code from outside its folder?")
                                  + newline() + note,
                              QStringLiteral("Launch Kolabrix?"), Prompter::Icon::Warning,
                              Prompter::Buttons::YesNo, Prompter::Answer::No)
           == Prompter::Answer::Yes;
}

void reportLaunchWarning(const QString &warning)
{
    prompter().message(warning, QStringLiteral("Launch Kolabrix"), Prompter::Icon::Warning);
}

void reportLateRuntime(const QString &whyNone)
{
    prompter().message(QStringLiteral("Kolabrix cannot be launched now.") + newline() + whyNone,
                       QStringLiteral("Launch Kolabrix"), Prompter::Icon::Warning);
}

void reportNoLaunch(const QString &whyNone)
{
    QString text = QStringLiteral("The Kolabrix Config Editor MUST be placed in the same "
                                  "directory as Kolabrix for this funciton to work.");
    // An empty reason leaves the fixed text alone, without a trailing line break.
    if (!whyNone.isEmpty())
        text += newline() + whyNone;
    prompter().message(text, QStringLiteral("Critical Error!"), Prompter::Icon::Critical);
}

} // namespace kolabrix::play
