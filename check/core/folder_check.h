#pragma once

#include "finding.h"
#include "game_folder.h"

#include <QList>
#include <QByteArray>
#include <QString>

#include <map>

namespace kolabrix::check {

// Every rule over a game folder that has its page: the page itself, the scenario it names, the
// page's and the scenario's ball type files, the background, alternate image and sound lists,
// and the intro and end images. Each file is read and checked once; a name that finds no file
// is a finding where it is written. Sorted by file and line; each finding's `file` is the path
// GameFolder::resolve gives.
QList<Finding> checkGameFolder(GameFolder &folder);

// The rules over the ball type file a scenario names, on its line 2 after "BallType=" or in the
// level maker's "Type File" field: a file of the game folder that can be read ("default", the
// game's own, and an empty name name none), and the one the page names. The name starts at
// `column` of `line`; the findings' `file` stays empty.
QList<Finding> checkTypeFileName(GameFolder &folder, const QString &name,
                                 int line = typeFileLine, int column = 1);

// The rules over a file name as a page parameter gives it, for a window that shows them on the
// field that names it: a name that leads out of the game folder, or finds no file there (a
// scenario that is not there is a note: the game may take it for a built-in level). Only names
// are looked up; no file is read. Columns count within the name; no findings for a setting
// that names no file.
QList<Finding> checkPageFileName(const QString &gameFolder, config::Setting setting,
                                 const QString &name);

// What kolabrix-check does with its PATH (empty: the current folder). A folder stands for its
// page (findPage); a page for its game folder; a scenario, ball type, list or ball list file for
// itself and what it names, with the page of its folder, if there is one, for the counts its
// rules need. `startProblem` says why the start could not be read (no such file, a folder with
// no page to take, a file of no known kind, a refused read); then there are no findings.
// `bytesRead` holds the bytes each file of the game folder with a fix had when it was read, keyed
// by the findings' `file`: what a fix is made against. A file outside the game folder (an
// absolute name, a link leading out) has none, so --fix leaves it alone.
// `filesChecked` counts the files whose rules ran.
struct CheckRun
{
    QList<Finding> findings;
    QString startProblem;
    std::map<QString, QByteArray> bytesRead;
    int filesChecked = 0;
};
CheckRun checkPath(const QString &path);

} // namespace kolabrix::check
