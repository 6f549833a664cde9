#pragma once

#include "prompter.h"
#include "scripted_prompter.h"

#include <QByteArray>
#include <QDir>
#include <QMap>
#include <QString>
#include <QStringList>

class QWidget;

namespace kolabrix::faults {

// One message box as the user sees it.
struct Box
{
    QString text;
    QString title;
    Prompter::Icon icon = Prompter::Icon::None;
    Prompter::Buttons buttons = Prompter::Buttons::Ok;
};

// The boxes shown and expected, one line each (title, icon, buttons, text), so that a mismatch
// names the box that differs.
QStringList describe(const QList<Box> &boxes);
QStringList shownBoxes(const ScriptedPrompter &script);

// Every text the user sees in `root` and the windows it owns: single-line and multi-line fields
// (multi-line ones as the files see them, CR LF between lines) and the state of check boxes and
// option buttons, keyed by the chain of object names.
QMap<QString, QString> windowTexts(const QWidget *root);

// Everything in a folder and below it, hidden files included: a failed write leaves no temporary
// file behind.
QStringList folderEntries(const QString &path);

// Puts the process's current folder back when a test moved it.
struct CurrentFolderGuard
{
    ~CurrentFolderGuard() { QDir::setCurrent(previous); }
    const QString previous = QDir::currentPath();
};


bool isPipe(const QString &path);
bool isCharacterDevice(const QString &path);

// Root reads and writes every file whatever its permissions, so a test of an unreadable or
// read-only file only means something for other users.
bool runningAsRoot();
bool revokeAllPermissions(const QString &path);
bool makeReadOnly(const QString &path);
bool restoreOwnerPermissions(const QString &path);

// Characters outside Latin-1, typed the way a user types: one from the basic plane, one beyond
// it (a surrogate pair in UTF-16), one more from the basic plane, between Latin-1 characters.
// Each must reach the file as one '?'.
QString outsideLatin1Text();
QByteArray outsideLatin1Bytes();

} // namespace kolabrix::faults
