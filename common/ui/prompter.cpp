/*
 * Keeps one pointer to the prompter in use; while it is null, a dialog prompter built on first
 * need answers.
 */
#include "prompter.h"

#include "dialog_prompter.h"

namespace kolabrix {

namespace {

Prompter *installedPrompter = nullptr;

} // namespace

Prompter &prompter()
{
    if (installedPrompter)
        return *installedPrompter;
    static DialogPrompter dialogs;
    return dialogs;
}

PrompterOverride::PrompterOverride(Prompter &replacement)
    : m_previous(installedPrompter)
{
    installedPrompter = &replacement;
}

// Overrides must end in reverse order of their creation, as nested scopes do.
PrompterOverride::~PrompterOverride()
{
    installedPrompter = m_previous;
}

} // namespace kolabrix
