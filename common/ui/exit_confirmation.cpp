/*
 * Asks before unsaved work is dropped, and ends the program if the user agrees.
 */
#include "exit_confirmation.h"

#include "newline.h"
#include "prompter.h"

#include <QCoreApplication>

namespace kolabrix {

bool confirmLosingWork(const QString &question, const QString &title)
{
    return prompter().message(question + newline()
                                  + QStringLiteral("Note:  All unsaved data will be lost"),
                              title, Prompter::Icon::Question, Prompter::Buttons::YesNo,
                              Prompter::Answer::No)
           == Prompter::Answer::Yes;
}

bool confirmExit()
{
    if (!confirmLosingWork(QStringLiteral("Do you want to exit this program without saving?"),
                           QStringLiteral("Exit?")))
        return false;
    // This only tells the event loop to stop and then returns, so the caller's remaining code
    // still runs after it gets true.
    QCoreApplication::exit(0);
    return true;
}

} // namespace kolabrix
