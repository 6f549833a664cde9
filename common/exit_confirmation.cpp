/*
 * Puts a Yes/No question to the shared prompter and ends the event loop with code 0 only on Yes.
 */
#include "exit_confirmation.h"

#include "newline.h"
#include "prompter.h"

#include <QCoreApplication>

namespace kolabrix {

bool confirmExit()
{
    const QString question = QStringLiteral("Do you want to exit this program without saving?")
                             + newline() + QStringLiteral("Note:  All unsaved data will be lost");
    if (prompter().message(question, QStringLiteral("Exit?"), Prompter::Icon::Question,
                           Prompter::Buttons::YesNo)
        != Prompter::Answer::Yes)
        return false;
    // Returns at once; the loop ends later, so the caller still runs on.
    QCoreApplication::exit(0);
    return true;
}

} // namespace kolabrix
