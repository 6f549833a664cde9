/*
 * Answers the Prompter interface with Qt's modal dialogs: each call builds its dialog, blocks
 * until the user is done and turns the outcome into the interface's own types. Dismissing a dialog
 * is reported as a value, No, an empty string or nullopt, and not as an error. Message and input
 * boxes without a title share one fallback, which has to be set before the first of them opens.
 */
#include "dialog_prompter.h"

#include "file_filter.h"
#include "text_file.h"
#include "window_placement.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace kolabrix {

namespace {

// Returned by reference so that the setter can write through it. As a function-local static it is
// built on first use, so it does not depend on the order in which globals are initialised.
QString &untitledBoxTitle()
{
    static QString title;
    return title;
}

QString shownTitle(const QString &title)
{
    return title.isEmpty() ? untitledBoxTitle() : title;
}

QMessageBox::Icon boxIcon(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Information: return QMessageBox::Information;
    case Prompter::Icon::Question: return QMessageBox::Question;
    case Prompter::Icon::Warning: return QMessageBox::Warning;
    case Prompter::Icon::Critical: return QMessageBox::Critical;
    // There is no default label, so a compiler can warn when a new Icon value is not handled here.
    case Prompter::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Spoken by screen readers, so the icon is not only visual.
QString iconDescription(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Information: return QStringLiteral("information");
    case Prompter::Icon::Question: return QStringLiteral("question");
    case Prompter::Icon::Warning: return QStringLiteral("warning");
    case Prompter::Icon::Critical: return QStringLiteral("critical");
    case Prompter::Icon::None: break;
    }
    return QString();
}

} // namespace

void setUntitledBoxTitle(const QString &title)
{
    untitledBoxTitle() = title;
}

Prompter::Answer DialogPrompter::message(const QString &text, const QString &title, Icon icon,
                                         Buttons buttons, Answer byDefault)
{
    QMessageBox box(boxIcon(icon), shownTitle(title), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setAccessibleDescription(iconDescription(icon));
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Any default other than Yes, Ok included, puts the default on No.
        box.setDefaultButton(byDefault == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
        // Only a press of Yes counts as consent; closing the box or pressing Escape gives No.
        return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return Answer::Ok;
}

QString DialogPrompter::input(const QString &prompt, const QString &title,
                              const QString &defaultText)
{
    bool accepted = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), shownTitle(title),
                                               prompt, QLineEdit::Normal, defaultText, &accepted);
    // Cancelling and accepting an empty field both give a string for which isEmpty is true, so
    // callers cannot tell them apart that way.
    return accepted ? text : QString();
}

std::optional<QString> DialogPrompter::chooseFile(FileDialogStyle style, const QString &filter,
                                                  const QString &startFolder,
                                                  const QString &fileName,
                                                  const QString &title)
{
    QFileDialog dialog(QApplication::activeWindow());
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    dialog.setNameFilters(toQtFileFilter(filter).split(QStringLiteral(";;")));
    // This has to come before the pre-selection below, which resolves a bare fileName against the
    // dialog's current directory.
    if (!startFolder.isEmpty())
        dialog.setDirectory(startFolder);
    switch (style) {
    case FileDialogStyle::Open:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogStyle::Pick:
        // The save mode is used because it accepts a name that does not exist yet. The overwrite
        // question is turned off, as nothing gets overwritten by choosing a name.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // It picks a name, existing or new, and writes nothing.
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Choose"));
        break;
    case FileDialogStyle::Save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Completes a name typed without a suffix: with "txt" as the suffix, "notes" comes back as
        // "notes.txt". Qt's overwrite question stays on for this style.
        dialog.setDefaultSuffix(firstPatternSuffix(filter));
        break;
    }
    // Qt opens a pre-selected file to learn its type, with an open that waits forever on a named
    // pipe: only a regular file, or a name with nothing there yet, is pre-selected, looked at
    // with stat, which never waits.
    if (!fileName.isEmpty() && isWritableTarget(dialog.directory().filePath(fileName)))
        dialog.selectFile(fileName);
    fitOnScreen(&dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Neither file mode used above allows several files, so the first is the whole choice.
    return dialog.selectedFiles().constFirst();
}

} // namespace kolabrix
