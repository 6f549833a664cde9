#pragma once

#include "ball_type_reader.h"
#include "ball_type_rules.h"
#include "game_settings.h"
#include "page_parameters.h"
#include "scenario_rules.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace kolabrix::check {

// A file a game folder names, as its one read through the guarded read left it.
struct FolderFile
{
    QString path;                    // the name resolved against the game folder
    bool exists = false;
    bool outside = false;            // the name leaves the game folder: never opened
    bool above = false;              // it goes up out of the folder ("../x"): looked up, not read
    std::optional<QByteArray> bytes; // nothing when it does not exist, was refused or is outside
    QString reason;                  // why it was refused, finishing "The file was not read: "
};

// The page of a folder: its "Kolabrix.html", or else its only ".html" file.
struct PageSearch
{
    QString path;    // empty when there is none to take
    QString problem; // why there is none, as a sentence about the folder
};
PageSearch findPage(const QString &folder);

// The folder of the page, which the game reads everything from: every name in every file is
// resolved against it, as the game does. Each file is read once, when it is first asked for;
// later asks give that same read. Not for sharing between threads.
class GameFolder
{
public:
    // The page's folder, with the page read at once.
    static GameFolder ofPage(const QString &pagePath);
    // The game folder of a file inside it (a scenario, a list): the file's folder, with the page
    // findPage finds there, or without a page when there is none to take.
    static GameFolder around(const QString &filePath);
    // The folder of a scenario path, as the level maker has it: the same as around().
    static GameFolder ofScenario(const QString &scenarioPath) { return around(scenarioPath); }

    // The folder as its text was given ("." for the current folder); names resolve against it.
    const QString &folder() const { return m_folder; }
    bool hasPage() const { return !m_pagePath.isEmpty(); }
    const QString &pagePath() const { return m_pagePath; }
    // The page's read; without a page, a file that does not exist.
    const FolderFile &pageFile() const { return m_pageFile; }
    // What the game reads of the page; empty without a page or when it could not be read.
    const config::AppletPage &page() const { return m_page; }

    QString resolve(const QString &name) const;

    // The first value the page gives a setting's parameter, as the game reads it; nothing when
    // the page has none.
    std::optional<config::PageValue> pageValue(config::Setting setting) const;

    // The page's values a level preview draws with; each nothing when the page lacks it or the
    // game could not read it as its kind.
    std::optional<int> width() const;
    std::optional<int> height() const;
    std::optional<int> backgroundColour() const;
    std::optional<double> scale() const;
    std::optional<bool> scaleBackground() const;

    // The file at `name`, read with `limit` (one of readLimit) on the first ask.
    const FolderFile &file(const QString &name, qint64 limit);
    // The file at a path file() resolved and read before; nullptr for none.
    const FolderFile *fileAt(const QString &path) const;
    // The paths of the files asked for so far, read or not: what a window watches to check
    // again when one of them changes.
    QStringList filesAsked() const;

    // The entries of the page's background list, without the empty last line the config
    // editor's writers leave; nothing when the page names none or it cannot be read.
    std::optional<QStringList> backgroundLines();

    // The ball type file a scenario's levels use when its line 2 names `name`: that file, or for
    // "default" the page's BallTypes when the page gives one (else "default", the game's own).
    QString typeFileUsed(const QString &name) const;
    // The ball type file typeFileUsed gives, read and cut into blocks; nothing for an empty name,
    // the game's own file, a file that is missing or refused, or one that is no ball type file.
    const balltypes::BallTypeFile *ballTypes(const QString &name);
    // The page's ball type file.
    const balltypes::BallTypeFile *pageBallTypes();
    // The images and sizes of each block of that file, in block order.
    QList<BallTypeLook> ballTypeLooks(const QString &name);

    // What the rules over level and ball lines need: the number of lines in the page's
    // background list and of blocks in the ball type file the levels use. `typeFile` is the name
    // a scenario's line 2 gives (or the level maker's "Type File" field), whose file the levels
    // use ("default": the page's); nothing stands for the page's.
    ScenarioContext scenarioContext(const std::optional<QString> &typeFile);

private:
    explicit GameFolder(const QString &folder);

    QString m_folder;
    QString m_pagePath;
    FolderFile m_pageFile;
    config::AppletPage m_page;
    std::map<QString, FolderFile> m_files;
    std::map<QString, std::optional<balltypes::BallTypeFile>> m_ballTypes;
};

} // namespace kolabrix::check
