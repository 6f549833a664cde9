#pragma once

#include <QString>

#include <optional>

namespace kolabrix {

// The one door to the user for modal questions. The programs reach it through prompter();
// tests install a scripted one (scripted_prompter.h) that records every box and answers from a
// queue.
class Prompter
{
public:
    enum class Icon { None, Information, Question, Warning, Critical };
    enum class Buttons { Ok, YesNo };
    enum class Answer { Ok, Yes, No };
    // Open: an existing file. Pick: any name, existing or not, with no question (the save-style
    // chooser that also picks existing files). Save: a file to write; the dialog asks before it
    // names an existing one.
    enum class FileDialogStyle { Open, Pick, Save };

    virtual ~Prompter() = default;

    // With Yes and No, `byDefault` is the button Enter presses: No unless the caller says
    // otherwise, so that a careless Enter never throws work away.
    virtual Answer message(const QString &text, const QString &title, Icon icon,
                           Buttons buttons = Buttons::Ok, Answer byDefault = Answer::No) = 0;
    // The text typed, or the empty text when the box was cancelled.
    virtual QString input(const QString &prompt, const QString &title,
                          const QString &defaultText = QString()) = 0;
    // `filter` is in description|patterns pairs. A cancelled dialog gives no value. A Save
    // dialog adds the first pattern's extension to a name typed without one. `title` says what
    // the dialog chooses ("Choose Scenario File"); a Pick dialog's accept button reads "Choose".
    virtual std::optional<QString> chooseFile(FileDialogStyle style, const QString &filter,
                                              const QString &startFolder,
                                              const QString &fileName = QString(),
                                              const QString &title = QString()) = 0;
};

// The prompter in use: the dialog one unless a test installed another.
Prompter &prompter();

// Installs `replacement` for its lifetime and puts the previous one back afterwards.
class PrompterOverride
{
public:
    explicit PrompterOverride(Prompter &replacement);
    ~PrompterOverride();
    PrompterOverride(const PrompterOverride &) = delete;
    PrompterOverride &operator=(const PrompterOverride &) = delete;

private:
    Prompter *m_previous;
};

} // namespace kolabrix
