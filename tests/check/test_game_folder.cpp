/*
 * Drives the folder model and the checks built on it against real files in a temporary directory.
 * A typical test writes a default game folder, changes one file or name in it, builds a GameFolder
 * from the page or the scenario, and compares what comes back with an exact expectation. Since a
 * GameFolder keeps what it has read, the edit has to come before the model is built. Expected
 * findings are short strings giving the rule, the place and the length, so an expectation pins
 * down the marked text as well as the rule.
 */
#include "check_test_helpers.h"
#include "default_folder.h"
#include "folder_check.h"
#include "game_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::check;
using kolabrix::testing::shortly;

namespace {

// Latin-1 maps each byte to one character and back, so bytes outside the replaced text survive the
// round trip, CR LF line ends included. The match is case-sensitive and replaces each occurrence.
QString replaced(const QByteArray &bytes, const QString &what, const QString &with)
{
    return QString::fromLatin1(bytes).replace(what, with);
}

} // namespace

// The test functions share one temporary root but work in separate folders below it, so an edit
// made for one data row can't reach the next.
class TestGameFolder : public QObject
{
    Q_OBJECT

private:
    // Deleted with everything below it when the test object goes. A file put directly here lies
    // one level above the numbered game folders, which is how the "../" names find something.
    QTemporaryDir m_root;
    // Number of the last folder handed out. It is raised before use, so the first folder is named
    // "1".
    int m_folders = 0;

    // A new folder built from the programs' defaults.
    QString defaultFolder()
    {
        // The number is used up even when the folder can't be filled, so a later call never meets
        // a half-written one.
        const QString path = m_root.filePath(QString::number(++m_folders));
        // An empty path tells the caller that making or filling the folder failed.
        if (!QDir().mkpath(path) || !testing::writeDefaultGameFolder(path))
            return QString();
        return path;
    }

    // The result tells whether the write worked, not whether the text was found: if `what` does
    // not occur, the same bytes are written back and the result is still true.
    static bool edit(const QString &path, const QString &what, const QString &with)
    {
        return testing::writeBytes(path, replaced(testing::readBytes(path), what, with).toLatin1());
    }

private Q_SLOTS:
    // Adds one file at a time to the same folder, so the order of the steps matters: no page, one
    // page under another name, two candidates, then the preferred name beside both.
    void pageOfAFolder()
    {
        const QString folder = m_root.filePath(QStringLiteral("pages"));
        QVERIFY(QDir().mkpath(folder));
        // With nothing to choose, the path stays empty and the problem text says why.
        QVERIFY(findPage(folder).path.isEmpty());
        QVERIFY(findPage(folder).problem.contains(QStringLiteral("holds no Kolabrix.html")));
        QVERIFY(testing::writeBytes(folder + QStringLiteral("/game.html"), "x"));
        // A single .html file is taken as the page whatever its name.
        QCOMPARE(findPage(folder).path, folder + QStringLiteral("/game.html"));
        // The suffix is compared without regard to case: other.HTML counts, which makes two
        // candidates and no choice between them.
        QVERIFY(testing::writeBytes(folder + QStringLiteral("/other.HTML"), "x"));
        QVERIFY(findPage(folder).path.isEmpty());
        QVERIFY(findPage(folder).problem.contains(QStringLiteral("2 .html files")));
        // Three files now match, but the name Kolabrix.html settles it, so the count no longer
        // matters.
        QVERIFY(testing::writeBytes(folder + QStringLiteral("/Kolabrix.html"), "x"));
        QCOMPARE(findPage(folder).path, folder + QStringLiteral("/Kolabrix.html"));
    }

    void whatAPreviewNeeds()
    {
        const QString folder = defaultFolder();
        QVERIFY(!folder.isEmpty());
        GameFolder game = GameFolder::ofPage(folder + QStringLiteral("/Kolabrix.html"));
        QVERIFY(game.hasPage());
        QCOMPARE(game.folder(), folder);
        // The numbers from here on are those of the default page, so a change of the defaults has
        // to be followed here.
        QCOMPARE(game.width(), 640);
        QCOMPARE(game.height(), 480);
        QCOMPARE(game.backgroundColour(), 0);
        QCOMPARE(game.scale(), 1.3);
        QCOMPARE(game.scaleBackground(), true);
        QCOMPARE(game.backgroundLines(), QStringList{QStringLiteral("images/back.gif")});
        const QList<BallTypeLook> looks = game.ballTypeLooks(QStringLiteral("type.kxbt"));
        QCOMPARE(looks.size(), 2);
        // Index 1 is the second ball type. Its prefix is the part of the name before the size:
        // image 5 is the file images/balls/Ball-0-5.gif.
        QCOMPARE(looks[1].imagePrefix, QStringLiteral("images/balls/Ball-0"));
        QCOMPARE(looks[1].largest, 5);
    }

    // Starts from the scenario, so the page has to be found through the scenario's folder before
    // its lists can be counted.
    void countsForTheLevelRules()
    {
        const QString folder = defaultFolder();
        GameFolder game = GameFolder::ofScenario(folder + QStringLiteral("/harlan.kxl"));
        QVERIFY(game.hasPage());
        // Without a type file name the ball types are counted in the file the page names.
        const ScenarioContext page = game.scenarioContext(std::nullopt);
        QCOMPARE(page.backgroundCount, 1);
        QCOMPARE(page.ballTypeCount, 2);
        QCOMPARE(game.scenarioContext(QStringLiteral("type.kxbt")).ballTypeCount, 2);
        // A leading "./" leads to the same file and so to the same count.
        QCOMPARE(game.scenarioContext(QStringLiteral("./type.kxbt")).ballTypeCount, 2);
        // "default" uses the page's file.
        QCOMPARE(game.scenarioContext(QStringLiteral("default")).ballTypeCount, 2);
        // A missing file gives no count rather than 0, so that a rule can tell "unknown" from "no
        // types".
        QCOMPARE(game.scenarioContext(QStringLiteral("gone.kxbt")).ballTypeCount, std::nullopt);
        // This file exists but is no ball type file, and that too leaves the count unknown.
        QCOMPARE(game.scenarioContext(QStringLiteral("harlan.kxl")).ballTypeCount, std::nullopt);
    }

    // A scenario's levels use the ball type file its line 2 names, and "default" the page's
    // BallTypes when the page gives one: ball numbers are counted in that file.
    void ballTypesCountedInTheFileTheLevelsUse_data()
    {
        QTest::addColumn<QString>("pageTypes"); // the page's BallTypes
        QTest::addColumn<QString>("typeFile");  // the scenario's line 2
        QTest::addColumn<std::optional<int>>("count");
        // The two files hold different numbers of types, so the count shows which one was read: 3
        // here means the scenario's file won over the page's.
        QTest::newRow("the scenario's own") << "type.kxbt" << "three.kxbt" << std::optional<int>(3);
        QTest::newRow("default, the page's") << "type.kxbt" << "default" << std::optional<int>(2);
        QTest::newRow("default, the page's other") << "three.kxbt" << "default"
                                                   << std::optional<int>(3);
        // Here "default" leads to the page and the page says "default" again, so no file is left
        // to count in.
        QTest::newRow("default, the page's default too") << "default" << "default"
                                                         << std::optional<int>();
        QTest::newRow("default, the page gives none") << "" << "default" << std::optional<int>();
    }

    void ballTypesCountedInTheFileTheLevelsUse()
    {
        QFETCH(QString, pageTypes);
        QFETCH(QString, typeFile);
        QFETCH(std::optional<int>, count);
        const QString folder = defaultFolder();
        const QByteArray types = testing::readBytes(folder + QStringLiteral("/type.kxbt"));
        // One more complete ball type. Put in front of the <simple> of type.kxbt, it turns two
        // types into three.
        const QByteArray block = "<simple>\r\n1\r\n1\r\n1,1,b,.gif,1\r\n";
        QVERIFY(testing::writeBytes(folder + QStringLiteral("/three.kxbt"),
                                    QByteArray(types).replace("<simple>", block + "<simple>")));
        // The quotes are part of the searched text, so the whole value is replaced and an empty
        // pageTypes leaves a valid empty value "".
        QVERIFY(edit(folder + QStringLiteral("/Kolabrix.html"), QStringLiteral("\"type.kxbt\""),
                     u'"' + pageTypes + u'"'));
        GameFolder game = GameFolder::ofScenario(folder + QStringLiteral("/harlan.kxl"));
        QCOMPARE(game.scenarioContext(typeFile).ballTypeCount, count);
        // And the level's ball type 2 past the page's two types is flagged by that count alone.
        const QList<Finding> findings = checkScenarioLine(
            QStringLiteral("B 50,50,1,1,1,2"), 9, game.scenarioContext(typeFile), true);
        // Ball types are numbered from 0, so type 2 needs a count of at least 3. A count of 2
        // flags it, 3 does not, and an unknown count flags nothing.
        QCOMPARE(findings.isEmpty(), !count || *count > 2);
    }

    // The level maker's "Type File" field alone.
    void typeFileField_data()
    {
        // Expected entries read rule@line:column+length. The line is 2, where a scenario names its
        // type file, and the length is that of the name: gone.kxbt gives +9.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withPage");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("the page's") << "type.kxbt" << true << QStringList();
        QTest::newRow("the page's, another way") << "./type.kxbt" << true << QStringList();
        // Two findings for one name: the file is not there, and it is not the one the page uses.
        QTest::newRow("missing") << "gone.kxbt" << true
                                 << QStringList{"file-missing@2:1+9", "type-file-mismatch@2:1+9"};
        QTest::newRow("the default, which is the page's") << "default" << true << QStringList();
        QTest::newRow("another file") << "other.kxbt" << true
                                      << QStringList{"file-missing@2:1+10",
                                                     "type-file-mismatch@2:1+10"};
        // One capital letter is enough to make the name miss the file.
        QTest::newRow("the page's in other letters' case")
            << "Type.kxbt" << true << QStringList{"file-missing@2:1+9", "type-file-mismatch@2:1+9"};
        QTest::newRow("none") << "" << true << QStringList();
        // A folder does exist under this name, so it is reported as unreadable instead of missing.
        QTest::newRow("a folder") << "images" << true
                                  << QStringList{"file-unreadable@2:1+6", "type-file-mismatch@2:1+6"};
        // With no page there is nothing to compare the name with, so the mismatch drops out.
        QTest::newRow("missing, no page") << "gone.kxbt" << false
                                          << QStringList{"file-missing@2:1+9"};
    }

    void typeFileField()
    {
        QFETCH(QString, name);
        QFETCH(bool, withPage);
        QFETCH(QStringList, expected);
        const QString folder = defaultFolder();
        // Has to happen before the GameFolder is built, because building it looks for the page.
        if (!withPage)
            QVERIFY(QFile::remove(folder + QStringLiteral("/Kolabrix.html")));
        GameFolder game = GameFolder::ofScenario(folder + QStringLiteral("/harlan.kxl"));
        // The second argument of shortly() puts the line number into the text, giving "2:1+9"
        // where it would otherwise be "1+9".
        QCOMPARE(shortly(checkTypeFileName(game, name), true), expected);
    }

    void pageFileNames_data()
    {
        using config::Setting;
        // The default names serve as the good cases: in a default folder they must raise nothing.
        const config::GameSettings defaults;
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        // One row per setting whose default names a file, labelled with the setting's control so
        // that a failure tells which one it was.
        for (Setting setting : {Setting::TxtLevelFile, Setting::TxtBallType,
                                Setting::TxtBackgroundFile, Setting::TxtSoundFilename,
                                Setting::TxtIntro, Setting::TxtEnd})
            QTest::addRow("the default %s", qPrintable(config::settingInfo(setting).control))
                << setting << defaults[setting] << QStringList();
        QTest::newRow("a missing ball type file")
            << Setting::TxtBallType << "gone.kxbt" << QStringList{"file-missing@1:1+9"};
        // "default" stands for the built-in types, so it is not looked up as a file.
        QTest::newRow("the game's own ball types") << Setting::TxtBallType << "default"
                                                   << QStringList();
        QTest::newRow("a missing background list")
            << Setting::TxtBackgroundFile << "backs" << QStringList{"file-missing@1:1+5"};
        QTest::newRow("a missing alternate image list")
            << Setting::TxtAltImages << "alt.kxbf" << QStringList{"file-missing@1:1+8"};
        QTest::newRow("a missing sound list")
            << Setting::TxtSoundFilename << "s.kxsf" << QStringList{"file-missing@1:1+6"};
        // For an image a folder counts as missing, unlike the type file field, which calls it
        // unreadable.
        QTest::newRow("a folder for an image")
            << Setting::TxtIntro << "images" << QStringList{"file-missing@1:1+6"};
        QTest::newRow("a name up out of the folder, nothing there")
            << Setting::TxtEnd << "../elsewhere.gif" << QStringList{"file-missing@1:1+16"};
        // The same way up as the row before, but up.gif is there. The finding changes from a
        // missing file to one lying above the folder.
        QTest::newRow("a name up out of the folder to a file")
            << Setting::TxtEnd << "../up.gif" << QStringList{"file-above@1:1+9"};
        QTest::newRow("a scenario up out of the folder")
            << Setting::TxtLevelFile << "../up.gif" << QStringList{"file-above@1:1+9"};
        // An absolute name is judged by its form and gets a rule of its own, apart from names
        // going up with "../".
        QTest::newRow("an absolute name")
            << Setting::TxtIntro << "/etc/hostname" << QStringList{"file-outside@1:1+13"};
        QTest::newRow("a scenario in other letters' case")
            << Setting::TxtLevelFile << "Harlan.kxl" << QStringList{"file-missing@1:1+10"};
        // The name level1 gets the level rule, while Harlan.kxl above is treated as a file that is
        // missing.
        QTest::newRow("a scenario that is not there")
            << Setting::TxtLevelFile << "level1" << QStringList{"page-level-not-file@1:1+6"};
        QTest::newRow("no name") << Setting::TxtBallType << "" << QStringList();
        // The width is a number, so "gone" is not taken for a file name.
        QTest::newRow("a setting that names no file") << Setting::TxtWidth << "gone" << QStringList();
    }

    // What the config editor shows on a file name's field, from the names alone.
    void pageFileNames()
    {
        QFETCH(config::Setting, setting);
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        const QString folder = defaultFolder();
        // Written into the root, the parent of the game folder, so that "../up.gif" in the rows
        // leads to a real file.
        QVERIFY(testing::writeBytes(m_root.filePath(QStringLiteral("up.gif")), "x"));
        QCOMPARE(shortly(checkPageFileName(folder, setting, name), true), expected);
    }

    // The config editor builds its list files from its list texts: a list file not there yet
    // while its text holds lines is a note, not a missing file; an empty text, a name leading
    // out of the folder and a setting that is no list change nothing.
    void listFileNotBuiltYet_data()
    {
        using config::Setting;
        QTest::addColumn<config::Setting>("setting");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listHasLines");
        QTest::addColumn<QStringList>("expected");
        // The flag stands for the editor's list text. With lines in it the file can still be
        // built, so it is reported as not built instead of missing.
        QTest::newRow("background list with lines")
            << Setting::TxtBackgroundFile << "backs.kxbf" << true
            << QStringList{"page-list-not-built@1:1+10"};
        QTest::newRow("sound list with lines")
            << Setting::TxtSoundFilename << "s.kxsf" << true
            << QStringList{"page-list-not-built@1:1+6"};
        QTest::newRow("empty list text")
            << Setting::TxtBackgroundFile << "backs.kxbf" << false
            << QStringList{"file-missing@1:1+10"};
        // A name above the folder is the game's to publish there: missing, it is missing.
        QTest::newRow("above the folder")
            << Setting::TxtSoundFilename << "../s.kxsf" << true
            << QStringList{"file-missing@1:1+9"};
        // Leaving the folder by an absolute name outweighs the waiting list text.
        QTest::newRow("absolute, out of the folder")
            << Setting::TxtSoundFilename << "/nowhere/s.kxsf" << true
            << QStringList{"file-outside@1:1+15"};
        QTest::newRow("alternate images are no built list")
            << Setting::TxtAltImages << "alt.kxbf" << true << QStringList{"file-missing@1:1+8"};
    }

    void listFileNotBuiltYet()
    {
        QFETCH(config::Setting, setting);
        QFETCH(QString, name);
        QFETCH(bool, listHasLines);
        QFETCH(QStringList, expected);
        using config::Setting;
        const QList<Finding> findings =
            checkListFileName(defaultFolder(), setting, name, listHasLines);
        QCOMPARE(shortly(findings, true), expected);
        // constFirst() needs a list with an entry, so a row added to the data has to expect at
        // least one finding.
        if (expected.constFirst().startsWith(QLatin1String("page-list-not-built"))) {
            QCOMPARE(findings.constFirst().severity, Severity::Note);
            // The text names the button that writes the file, which differs between backgrounds
            // and sounds.
            QCOMPARE(findings.constFirst().message,
                     setting == Setting::TxtBackgroundFile
                         ? QStringLiteral("not built yet: Build Background File writes it")
                         : QStringLiteral("not built yet: Build Sound File writes it"));
        }
    }

    // A name in other letters' case than the one file is fixed to that file's name.
    void pageFileNameInOtherCase()
    {
        const QString folder = defaultFolder();
        const config::GameSettings defaults;
        // Upper case differs from the file in the folder by letter case alone, the one situation
        // in which a replacement is offered.
        const QString name = defaults[config::Setting::TxtBallType].toUpper();
        const QList<Finding> findings =
            checkPageFileName(folder, config::Setting::TxtBallType, name);
        QCOMPARE(findings.size(), 1);
        // Checked before the next line reads through it.
        QVERIFY(findings.constFirst().fix);
        QCOMPARE(findings.constFirst().fix->replacement, defaults[config::Setting::TxtBallType]);
    }

    void withoutAPageOnlyTheFolder()
    {
        const QString folder = m_root.filePath(QStringLiteral("no-page"));
        QVERIFY(QDir().mkpath(folder));
        // a.kxl is never written: the folder is worked out from the path, not from an existing
        // file.
        GameFolder game = GameFolder::around(folder + QStringLiteral("/a.kxl"));
        QVERIFY(!game.hasPage());
        QCOMPARE(game.folder(), folder);
        QVERIFY(!game.pageFile().exists);
        // Without a page the counts and sizes are unknown, not zero.
        QCOMPARE(game.scenarioContext(std::nullopt).backgroundCount, std::nullopt);
        QCOMPARE(game.width(), std::nullopt);
        // A bare file name has no folder part, so the current folder "." stands in for it.
        QCOMPARE(GameFolder::around(QStringLiteral("a.kxl")).folder(), QStringLiteral("."));
    }

    // Changes files behind the model's back and expects the old answers, which is what keeps the
    // findings of one run consistent with each other.
    void eachFileIsReadOnce()
    {
        const QString folder = defaultFolder();
        GameFolder game = GameFolder::ofPage(folder + QStringLiteral("/Kolabrix.html"));
        // This first question makes the model read type.kxbt, so it has to come before the
        // overwrite.
        QCOMPARE(game.scenarioContext(std::nullopt).ballTypeCount, 2);
        QVERIFY(testing::writeBytes(folder + QStringLiteral("/type.kxbt"), "garbage"));
        QCOMPARE(game.scenarioContext(std::nullopt).ballTypeCount, 2);
        // Held as a reference on purpose: later questions must neither move nor replace the stored
        // entry.
        const FolderFile &first = game.file(QStringLiteral("harlan.kxl"), 1000);
        QVERIFY(testing::writeBytes(folder + QStringLiteral("/harlan.kxl"), "x"));
        // Comparing addresses proves that both spellings reach one entry, which an equal content
        // would not.
        QCOMPARE(&game.file(QStringLiteral("./harlan.kxl"), 1000), &first);
        // The file now holds one byte, so a larger size shows that these are the bytes read
        // earlier.
        QVERIFY(first.bytes->size() > 1);
        const config::PageValue sounds = *game.pageValue(config::Setting::TxtSoundFilename);
        // The list is in path order, not in the order of asking: harlan.kxl was asked for late but
        // stands third. The capital K sorts before the small letters.
        QCOMPARE(game.filesAsked(),
                 (QStringList{folder + QStringLiteral("/Kolabrix.html"),
                              folder + QStringLiteral("/backgrounds.kxbf"),
                              folder + QStringLiteral("/harlan.kxl"),
                              game.resolve(sounds.text),
                              folder + QStringLiteral("/type.kxbt")}));
        // A fresh model sees the new bytes.
        QCOMPARE(GameFolder::ofPage(folder + QStringLiteral("/Kolabrix.html"))
                     .scenarioContext(std::nullopt)
                     .ballTypeCount,
                 std::nullopt);
    }

    // A refused file has no bytes but does have a reason, and `exists` tells it apart from one
    // that is not there.
    void refusedFiles()
    {
        const QString folder = defaultFolder();
        GameFolder game(GameFolder::ofPage(folder + QStringLiteral("/Kolabrix.html")));
        QVERIFY(QDir(folder).mkdir(QStringLiteral("dir.kxbt")));
        const FolderFile &dir = game.file(QStringLiteral("dir.kxbt"), 1000);
        QVERIFY(dir.exists);
        QVERIFY(!dir.bytes);
        QVERIFY(!dir.reason.isEmpty());
        // The second argument limits the size in bytes. The same file is read under a limit of
        // 1000 and refused under 10.
        const FolderFile &big = game.file(QStringLiteral("harlan.kxl"), 10);
        QVERIFY(!big.bytes);
        QVERIFY(!big.reason.isEmpty());
        QVERIFY(!game.file(QStringLiteral("gone"), 10).exists);
    }

    // Each cross-file rule, tripped in a folder that is otherwise clean.
    void crossFileFindings_data()
    {
        // An empty `what` means that the file is deleted instead of edited. Expected entries read
        // rule@file:line:column+length.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("end image missing")
            << "Kolabrix.html" << "images/end.gif\"" << "images/fin.gif\""
            << QStringList{"file-missing@Kolabrix.html:26:29+14"};
        QTest::newRow("level is no file")
            << "Kolabrix.html" << "value=harlan.kxl" << "value=Classic"
            << QStringList{"page-level-not-file@Kolabrix.html:24:25+7"};
        // One edit, two files: the page names a missing file, and the unchanged scenario no longer
        // agrees with the page.
        QTest::newRow("ball types missing")
            << "Kolabrix.html" << "\"type.kxbt\"" << "\"typo.kxbt\""
            << QStringList{"file-missing@Kolabrix.html:28:30+9",
                           "type-file-mismatch@harlan.kxl:2:10+9"};
        // "default" is not looked up, so the page itself is fine and just the scenario disagrees.
        QTest::newRow("ball types of the game")
            << "Kolabrix.html" << "\"type.kxbt\"" << "\"default\""
            << QStringList{"type-file-mismatch@harlan.kxl:2:10+9"};
        QTest::newRow("no alternate images") << "Kolabrix.html" << "AlternateImages value=\"\""
                                             << "AlternateImages value=\"alt.kxbf\""
                                             << QStringList{"file-missing@Kolabrix.html:27:36+8"};
        QTest::newRow("scenario names a missing type file")
            << "harlan.kxl" << "BallType=type.kxbt" << "BallType=gone.kxbt"
            << QStringList{"file-missing@harlan.kxl:2:10+9", "type-file-mismatch@harlan.kxl:2:10+9"};
        QTest::newRow("scenario names default, the page's type file")
            << "harlan.kxl" << "BallType=type.kxbt" << "BallType=default" << QStringList();
        QTest::newRow("level in other letters' case")
            << "Kolabrix.html" << "value=harlan.kxl" << "value=Harlan.kxl"
            << QStringList{"file-missing@Kolabrix.html:24:25+10"};
        // The blank after the name is part of the match. The misspelling counts twice, as a known
        // name that is absent and as an unknown one that is present.
        QTest::newRow("a misspelt parameter name")
            << "Kolabrix.html" << "name=BallFrameRate " << "name=BallFrameRates "
            << QStringList{"page-parameter-missing@Kolabrix.html:8:1+7",
                           "page-parameter-unknown@Kolabrix.html:14:13+14"};
        QTest::newRow("code from an address")
            << "Kolabrix.html" << "archive=Kolabrix.jar" << "archive=http://example.invalid/K.jar"
            << QStringList{"page-code-outside@Kolabrix.html:8:37+28"};
        // The list holds one background, number 0, so number 1 is already past its end.
        QTest::newRow("background past the list")
            << "harlan.kxl" << "556556,556556,556556,10000" << "1,556556,556556,10000"
            << QStringList{"level-background@harlan.kxl:8:97+1"};
        // Both default ball types use this image, so deleting one file gives a finding at each of
        // their lines. The marked 19 characters are the prefix images/balls/Ball-0.
        QTest::newRow("ball image missing") << "images/balls/Ball-0-5.gif" << "" << ""
                                            << QStringList{"types-image-missing@type.kxbt:5:5+19",
                                                           "types-image-missing@type.kxbt:9:5+19"};
        QTest::newRow("background image missing")
            << "backgrounds.kxbf" << "back.gif" << "front.gif"
            << QStringList{"list-file-missing@backgrounds.kxbf:1:1+16"};
        // Column 4 is where the file name starts, after the two-letter event code and a blank.
        QTest::newRow("sound missing") << "sounds.kxsf" << "start.wav" << "stop.wav"
                                       << QStringList{"list-file-missing@sounds.kxsf:1:4+15"};
    }

    void crossFileFindings()
    {
        QFETCH(QString, file);
        QFETCH(QString, what);
        QFETCH(QString, with);
        QFETCH(QStringList, expected);
        const QString folder = defaultFolder();
        const QString path = folder + u'/' + file;
        if (what.isEmpty())
            QVERIFY(QFile::remove(path));
        else
            QVERIFY(edit(path, what, with));
        GameFolder game = GameFolder::ofPage(folder + QStringLiteral("/Kolabrix.html"));
        QStringList found;
        for (const Finding &f : checkGameFolder(game)) {
            QVERIFY2(f.file.startsWith(folder + u'/'), qPrintable(f.file));
            // The extra 1 drops the slash after the folder, leaving the name relative as the rows
            // write it.
            found.append(QStringLiteral("%1@%2:%3:%4+%5")
                             .arg(f.rule, f.file.mid(folder.size() + 1))
                             .arg(f.line)
                             .arg(f.column)
                             .arg(f.length));
        }
        // Compared as lists, so the order of the findings is tested too: the page's come before
        // the scenario's.
        QCOMPARE(found, expected);
    }
};

// Runs with a core application and no GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestGameFolder)
#include "test_game_folder.moc"
