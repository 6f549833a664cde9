/*
 * Checks the rules for background and sound list files, from single lines up to whole files, and
 * the way names in them are resolved against the game folder. One folder of tiny files is set up
 * before the first test and read by the line and list tests, while the test for names leaving the
 * folder builds its own tree with links. Findings are compared as short strings of rule, column
 * and length, with the line number added for whole files.
 */
#include "check_test_helpers.h"
#include "list_files.h"
#include "list_rules.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::check;
using kolabrix::testing::shortly;

// The tests leave the shared folder as initTestCase() made it, so they don't depend on each
// other's order.
class TestListRules : public QObject
{
    Q_OBJECT

private:
    // Filled once by initTestCase() and removed with the test object.
    QTemporaryDir m_folder;

private Q_SLOTS:
    // Qt Test calls this once before the other test functions. If it fails, they are not run.
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QDir folder(m_folder.path());
        // A folder whose name ends like an image. It gets past the check of the suffix and shows
        // that being a file is checked too. Making it also creates images for sea.JPEG below.
        QVERIFY(folder.mkpath(QStringLiteral("images/dir.gif")));
        QVERIFY(folder.mkpath(QStringLiteral("sounds")));
        // The content is a single "x": a line is judged by the name and by the file being there,
        // not by image or sound data.
        for (const char *name : {"sky.gif", "images/sea.JPEG", "notes.txt", "sounds/pop.wav",
                                 "sounds/tune.mid", "sounds/song.mp3", "my sky.gif"})
            QVERIFY(testing::writeBytes(folder.filePath(QString::fromLatin1(name)), "x"));
    }

    void backgroundLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("image") << "sky.gif" << QStringList();
        QTest::newRow("image in a folder, suffix in capitals") << "images/sea.JPEG" << QStringList();
        QTest::newRow("name with a blank") << "my sky.gif" << QStringList();
        // The ".." is undone within the folder, so the name does not leave it.
        QTest::newRow("up and back down") << "images/../sky.gif" << QStringList();
        QTest::newRow("missing") << "gone.gif" << QStringList{"list-file-missing@1+8"};
        QTest::newRow("a folder") << "images/dir.gif" << QStringList{"list-file-missing@1+14"};
        QTest::newRow("not an image") << "notes.txt" << QStringList{"list-image-type@1+9"};
        // The two rules are independent, so one name can break both, and they come in this order.
        QTest::newRow("missing, no image")
            << "gone" << QStringList{"list-file-missing@1+4", "list-image-type@1+4"};
        // The blank belongs to the name. "sky.gif " has 8 characters, matches no file and no
        // longer ends in an image suffix.
        QTest::newRow("trailing blank") << "sky.gif " << QStringList{"list-file-missing@1+8",
                                                                    "list-image-type@1+8"};
        // An empty line has nothing to mark, hence length 0, and the other rules are not applied
        // to it.
        QTest::newRow("empty") << "" << QStringList{"list-empty-line@1+0"};
    }

    void backgroundLines()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        // The line number 4 does not show in the result, because shortly() leaves it out unless
        // asked.
        QCOMPARE(shortly(checkBackgroundListLine(line, 4, m_folder.path())), expected);
    }

    // An empty folder means that it is unknown. Both suffixes are valid, so with the lookup
    // skipped nothing remains to report.
    void withoutFolderNoFileIsLookedFor()
    {
        QCOMPARE(shortly(checkBackgroundListLine(u"gone.gif", 1, QString())), QStringList());
        QCOMPARE(shortly(checkSoundListLine(u"SL gone.au", 1, QString())), QStringList());
    }

    void soundLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("wave") << "SL sounds/pop.wav" << QStringList();
        QTest::newRow("midi") << "NL sounds/tune.mid" << QStringList();
        // Marks the two letters of the code, while problems with the file start at column 4, after
        // the blank.
        QTest::newRow("unknown code") << "XX sounds/pop.wav" << QStringList{"list-sound-code@1+2"};
        QTest::newRow("code in lower case") << "sl sounds/pop.wav"
                                            << QStringList{"list-sound-code@1+2"};
        QTest::newRow("not a sound") << "BP sounds/song.mp3" << QStringList{"list-sound-type@4+15"};
        QTest::newRow("missing") << "GO sounds/over.wav" << QStringList{"list-file-missing@4+15"};
        // There is no name to mark, so the finding covers the whole line of 3 characters.
        QTest::newRow("no file after the code, as an empty sound choice leaves it")
            << "SL " << QStringList{"list-file-missing@1+3"};
        // Without the blank, code and name can't be told apart. Both findings therefore cover all
        // 16 characters.
        QTest::newRow("no blank") << "SLsounds/pop.wav"
                                  << QStringList{"list-file-missing@1+16", "list-sound-code@1+16"};
        QTest::newRow("empty") << "" << QStringList{"list-empty-line@1+0"};
    }

    void soundLines()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        QCOMPARE(shortly(checkSoundListLine(line, 4, m_folder.path())), expected);
    }

    // Ties the writer of sound entries to the checker: a caption added with a code that the rules
    // don't know fails here.
    void everyEventCodeOfTheButtons()
    {
        for (const QString &caption : config::soundEventCaptions()) {
            const QString line = config::soundEntry(config::soundEventCode(caption),
                                                    QStringLiteral("sounds/pop.wav"));
            // Trimmed because the check expects a bare line, without any line break at its end.
            QCOMPARE(shortly(checkSoundListLine(line.trimmed(), 1, m_folder.path())), QStringList());
        }
    }

    void wholeLists_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QStringList>("expected");
        // Built through listFileBytes(), so the rows test the bytes that a build from the list
        // text would produce.
        QTest::newRow("empty list text") << config::listFileBytes(QByteArray()) << 0 << QStringList();
        QTest::newRow("text ending in a line break, as Add File leaves it")
            << config::listFileBytes("sky.gif\r\nsky.gif\r\n") << 2 << QStringList();
        QTest::newRow("text without the last line break")
            << config::listFileBytes("sky.gif") << 1 << QStringList();
        // The empty line counts as an entry of its own, giving 3. Dropping it would shift the
        // numbers of those after it.
        QTest::newRow("an empty line inside")
            << config::listFileBytes("sky.gif\r\n\r\nsky.gif") << 3
            << QStringList{"list-empty-line@2:1+0"};
        // The last line break ends a line and starts no new one, so two breaks after the name
        // leave one empty entry, not two.
        QTest::newRow("two empty lines at the end")
            << config::listFileBytes("sky.gif\r\n\r\n") << 2
            << QStringList{"list-empty-line@2:1+0"};
        // Raw bytes with plain LF: the reader must split them just as it does CR LF.
        QTest::newRow("lines ending in LF") << QByteArray("sky.gif\ngone.gif\n") << 2
                                            << QStringList{"list-file-missing@2:1+8"};
        QTest::newRow("no file") << QByteArray() << 0 << QStringList();
    }

    void wholeLists()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, entries);
        QFETCH(QStringList, expected);
        // The count and the findings come from separate functions, so both are tested on the same
        // bytes and must agree on what a line is.
        QCOMPARE(listEntryCount(bytes), entries);
        QCOMPARE(shortly(checkBackgroundListText(bytes, m_folder.path()), true), expected);
    }

    // Past 200 findings of one rule in a file, one finding at the first of the rest counts them;
    // the other rules keep theirs.
    void manyFindingsOfARuleAreCounted()
    {
        const QByteArray bytes = "sky.gif\r\n" + QByteArray(1000, '\n') + "gone.gif\r\nsky.gif\r\n";
        const QList<Finding> findings = checkBackgroundListText(bytes, m_folder.path());
        // That is 200 single findings, the missing file, and one that counts the rest.
        QCOMPARE(findings.size(), 202);
        // The first empty line is 2, so the 200th is 201.
        QCOMPARE(findings[199].line, 201);
        QCOMPARE(findings[200].rule, QStringLiteral("list-file-missing"));
        QCOMPARE(findings[200].line, 1002);
        QCOMPARE(findings[201].rule, QStringLiteral("list-empty-line"));
        QCOMPARE(findings[201].line, 202);
        QCOMPARE(findings[201].message, QStringLiteral("and 800 more like it"));
    }

    // Names that lead out of the game folder, lexically or through a link, and what a list line
    // with the name finds: a name going up to a file that is there is a note only, looked up with
    // stat alone; an absolute name or a link out is an error.
    void namesLeavingTheGameFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<bool>("goesAbove");
        QTest::addColumn<QString>("judged"); // the list line's finding, but for the image type
        QTest::newRow("plain name") << "sky.gif" << false << false << "";
        QTest::newRow("missing name") << "no/such.gif" << false << false << "list-file-missing";
        QTest::newRow("dot-dot inside") << "sub/../sky.gif" << false << false << "";
        // Both answers come from the path alone, so they hold even though nothing is there. The
        // list line then reports the missing file.
        QTest::newRow("dot-dot past the folder, nothing there")
            << "../sky.gif" << true << true << "list-file-missing";
        QTest::newRow("dot-dot past the folder to a file") << "../x.gif" << true << true
                                                            << "file-above";
        QTest::newRow("dot-dot through a sub-folder to a file")
            << "sub/../../x.gif" << true << true << "file-above";
        // Goes up and comes back into the same folder, so it does not leave. It is still no usable
        // entry, since it names a folder.
        QTest::newRow("dot-dot back to the folder itself") << "../game" << false << false
                                                           << "list-file-missing";
        // Outside, but not by going up: goesAbove is kept for relative names with "..".
        QTest::newRow("absolute elsewhere") << "/etc/passwd" << true << false << "file-outside";
        QTest::newRow("proc") << "/proc/self/maps" << true << false << "file-outside";
        // The name looks harmless in itself; following the link is what shows that it ends
        // outside.
        QTest::newRow("link out") << "out" << true << false << "file-outside";
        QTest::newRow("through a linked folder") << "outdir/x.gif" << true << false
                                                 << "file-outside";
        // A link is not refused as such, and this one ends at sky.gif within the folder.
        QTest::newRow("link inside") << "in" << false << false << "";
    }

    void namesLeavingTheGameFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, leaves);
        QFETCH(bool, goesAbove);
        QFETCH(QString, judged);
        // A fresh tree for each row, with the game folder one level down so that files can lie
        // above it.
        QTemporaryDir root;
        const QDir top(root.path());
        QVERIFY(top.mkpath(QStringLiteral("game/sub")));
        const QString game = top.filePath(QStringLiteral("game"));
        QVERIFY(testing::writeBytes(QDir(game).filePath(QStringLiteral("sky.gif")), "GIF"));
        QVERIFY(testing::writeBytes(top.filePath(QStringLiteral("x.gif")), "GIF"));
        QVERIFY(QFile::link(top.filePath(QStringLiteral("x.gif")), QDir(game).filePath(QStringLiteral("out"))));
        // Links to the parent of the game folder, so outdir/x.gif passes through a linked folder
        // to the file above.
        QVERIFY(QFile::link(root.path(), QDir(game).filePath(QStringLiteral("outdir"))));
        QVERIFY(QFile::link(QDir(game).filePath(QStringLiteral("sky.gif")),
                            QDir(game).filePath(QStringLiteral("in"))));
        QCOMPARE(leavesGameFolder(game, name), leaves);
        QCOMPARE(goesAboveGameFolder(game, name), goesAbove);
        QStringList rules;
        for (const Finding &found : checkBackgroundListLine(name, 1, game)) {
            // Names such as "out" have no image suffix. That finding is left out so that the row
            // can speak about the place alone.
            if (found.rule != QLatin1String("list-image-type"))
                rules.append(found.rule);
        }
        QCOMPARE(rules, judged.isEmpty() ? QStringList() : QStringList{judged});
        if (judged == QLatin1String("file-above"))
            QVERIFY(checkBackgroundListLine(name, 1, game)
                        .constFirst()
                        .message.endsWith(QStringLiteral(
                            ": outside the game folder: publish it with the game")));
        // The last comparison varies the spelling of the folder, which matters to relative names.
        if (QDir::isAbsolutePath(name))
            return;
        // The same folder written as sub/.. must give the same answer, so the folder's path has to
        // be normalised before names are compared with it.
        QCOMPARE(leavesGameFolder(QDir(game).filePath(QStringLiteral("sub")) + QStringLiteral("/.."), name),
                 leaves);
    }

    void namesResolveAgainstTheGameFolder()
    {
        QCOMPARE(resolveName(QStringLiteral("game"), QStringLiteral("images/a.gif")),
                 QStringLiteral("game/images/a.gif"));
        // The ".." cancels the folder name, leaving a.gif. This works on the text alone, as no
        // folder named game is created here.
        QCOMPARE(resolveName(QStringLiteral("game"), QStringLiteral("../a.gif")),
                 QStringLiteral("a.gif"));
        QCOMPARE(resolveName(QStringLiteral("."), QStringLiteral("a.gif")), QStringLiteral("a.gif"));
        // The root already ends in a slash, and a second one must not be added.
        QCOMPARE(resolveName(QStringLiteral("/"), QStringLiteral("a.gif")), QStringLiteral("/a.gif"));
        // An absolute name stands by itself; the folder is not put in front.
        QCOMPARE(resolveName(QStringLiteral("game"), QStringLiteral("/x/a.gif")),
                 QStringLiteral("/x/a.gif"));
    }
};

// Files and links are used but no windows, so a core application is enough.
QTEST_GUILESS_MAIN(TestListRules)
#include "test_list_rules.moc"
