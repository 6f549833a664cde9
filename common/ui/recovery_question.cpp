/*
 * Builds the wording for recovering unsaved work from the values its callers pass in; it touches
 * no files itself. Whether a file was moved, kept or left in place must already be settled when a
 * text is asked for.
 */
#include "recovery_question.h"

#include "newline.h"

#include <QLocale>

namespace kolabrix {

QString recoveryQuestionTitle()
{
    return QStringLiteral("Recover Unsaved Work?");
}

QString recoveryQuestion(const QString &program, const QDateTime &taken, int more)
{
    // English month names whatever the locale, like every other text of the programs.
    const QLocale english = QLocale::c();
    // The user reads the time on their own clock, whatever time zone the snapshot's time is given
    // in.
    const QDateTime local = taken.toLocalTime();
    // One arg() call fills all three places in a single pass, so a program name that contains "%2"
    // stays as it is.
    QString text = QStringLiteral("%1 did not close properly on %2 at %3.")
                       .arg(program, english.toString(local, QStringLiteral("d MMMM yyyy")),
                            english.toString(local, QStringLiteral("HH:mm")))
                   + newline() + QStringLiteral("Recover the unsaved work?");
    // With no others waiting the sentence is left out; 1 gives "1 more is kept", 3 gives "3 more
    // are kept".
    if (more > 0)
        text += newline()
                + (more == 1 ? QStringLiteral("Only one can be recovered; 1 more is kept.")
                             : QStringLiteral("Only one can be recovered; %1 more are kept.")
                                   .arg(more));
    return text;
}

namespace {

// An empty path stands for a move that failed, so callers must pass the new path after every
// successful one.
QString movedAsideNote(const QString &movedTo)
{
    return movedTo.isEmpty() ? QStringLiteral("It could not be moved aside.")
                             : QStringLiteral("It was moved to %1.").arg(movedTo);
}

} // namespace

QString unreadableSnapshotMessage(const QString &path, const QString &movedTo)
{
    return QStringLiteral("The unsaved work kept in %1 cannot be read.").arg(path) + newline()
           + movedAsideNote(movedTo);
}

// The reason is set between a colon and a full stop, so it should be a phrase without its own full
// stop.
QString overLimitSnapshotMessage(const QString &path, const QString &reason, const QString &movedTo)
{
    return QStringLiteral("The unsaved work kept in %1 is not recovered: %2.").arg(path, reason)
           + newline() + movedAsideNote(movedTo);
}

// Takes no new path, unlike the two messages above: the text promises that the snapshot stays
// where it is.
QString newerSnapshotMessage(const QString &program, const QString &path)
{
    return QStringLiteral("The unsaved work kept in %1 was written by a newer version of %2.")
               .arg(path, program)
           + newline() + QStringLiteral("It is left for that version to recover.");
}

// The reason again supplies its own words without a closing full stop.
QString snapshotFailedMessage(const QString &program, const QString &folder,
                              const QString &reason)
{
    return QStringLiteral("Unsaved work cannot be kept safe in %1: %2.").arg(folder, reason)
           + newline()
           + QStringLiteral("%1 goes on working; save your work to keep it.").arg(program);
}

} // namespace kolabrix
