#pragma once

#include <QDateTime>
#include <QString>

namespace kolabrix {

// The texts of the boxes that offer back unsaved work and report what went wrong with it.

QString recoveryQuestionTitle();
// "<program> did not close properly on 13 December 2026 at 14:05.", a line break and the
// question; `more` counts the other snapshots waiting, which are kept whatever the answer.
QString recoveryQuestion(const QString &program, const QDateTime &taken, int more);
QString unreadableSnapshotMessage(const QString &path, const QString &movedTo);
QString overLimitSnapshotMessage(const QString &path, const QString &reason, const QString &movedTo);
QString newerSnapshotMessage(const QString &program, const QString &path);
QString snapshotFailedMessage(const QString &program, const QString &folder,
                              const QString &reason);

} // namespace kolabrix
