/*
 * Checks the files a test play puts into the game folder: how they are named and created, how the
 * page is rewritten to load another level, and how leftovers are cleared. The process id in each
 * name links these parts: createTemporaryGameFile writes it, and removeLeftTemporaryGameFiles
 * deletes a file only when that process has ended. Each test works in a fresh folder, so numbering
 * starts at 1 every time. The page tests touch no files and compare bytes.
 */
#include "temporary_game_files.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace kolabrix;
using namespace kolabrix::play;

namespace {

// The name expected of this process: for process 4242, number 1 and ".kxl" it is the prefix
// followed by "4242-1.kxl".
QString ownName(int number, const QString &suffix)
{
    return QLatin1String(temporaryGamePrefix) + QString::number(::getpid()) + '-'
           + QString::number(number) + suffix;
}

// Lines end in CR LF, and the values are partly quoted and partly bare, so a rewrite that
// normalized either would fail the comparisons.
const QByteArray page = "<html>\r\n<applet code=Kolabrix.class archive=Kolabrix.jar width=640 height=480>\r\n"
                        "<param name=Scale value=1>\r\n<param name=Level value=levels.kxl>\r\n"
                        "<param name=BallTypes value=\"type.kxbt\">\r\n</applet>\r\n\r\n</html>\r\n";

} // namespace

class TestTemporaryGameFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A file of its own, readable by its owner only, with the bytes given.
    void createsAFileOfItsOwn()
    {
        QTemporaryDir folder;
        const std::optional<QString> first = createTemporaryGameFile(folder.path(), ".kxl", "one\r\n");
        const std::optional<QString> second = createTemporaryGameFile(folder.path(), ".kxl", "two\r\n");
        QVERIFY(first && second);
        QCOMPARE(*first, ownName(1, ".kxl"));
        QCOMPARE(*second, ownName(2, ".kxl"));
        QCOMPARE(testing::readBytes(folder.filePath(*first)), QByteArray("one\r\n"));
        QCOMPARE(testing::readBytes(folder.filePath(*second)), QByteArray("two\r\n"));
        // Qt reports the rights of the current user beside those of the owner. The test owns the
        // file, so both pairs are set for what is mode 0600.
        QCOMPARE(QFileInfo(folder.filePath(*first)).permissions(),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }

    void neverReplacesAFile_data()
    {
        QTest::addColumn<QString>("inTheWay"); // what stands at the first name
        QTest::newRow("a file") << "file";
        QTest::newRow("a link to a file") << "link";
        // The hard case: a plain check for existence follows the link and finds nothing, and
        // opening the name for writing would create the file it points to.
        QTest::newRow("a dangling link") << "dangling";
        QTest::newRow("a folder") << "folder";
    }

    // Whatever stands at a name is left as it was; the next free name is taken.
    void neverReplacesAFile()
    {
        QFETCH(QString, inTheWay);
        QTemporaryDir folder;
        const QString taken = folder.filePath(ownName(1, ".htm"));
        const QString target = folder.filePath("target");
        QVERIFY(testing::writeBytes(target, "the user's"));
        if (inTheWay == "file")
            QVERIFY(testing::writeBytes(taken, "the user's"));
        if (inTheWay == "link")
            QVERIFY(QFile::link(target, taken));
        if (inTheWay == "dangling")
            QVERIFY(QFile::link(folder.filePath("nowhere"), taken));
        if (inTheWay == "folder")
            QVERIFY(QDir().mkdir(taken));
        const std::optional<QString> made = createTemporaryGameFile(folder.path(), ".htm", "page");
        // The first name is taken in every row, so number 2 is expected. A failed creation
        // compares as an empty string and shows up as a mismatch.
        QCOMPARE(made.value_or(QString()), ownName(2, ".htm"));
        QCOMPARE(testing::readBytes(target), QByteArray("the user's"));
        if (inTheWay == "file")
            QCOMPARE(testing::readBytes(taken), QByteArray("the user's"));
        // Nothing may have been written through the dangling link.
        QVERIFY(!QFileInfo::exists(folder.filePath("nowhere")));
    }

    void aFolderThatIsNotThere()
    {
        QTemporaryDir folder;
        QVERIFY(!createTemporaryGameFile(folder.filePath("missing"), ".kxl", "x"));
    }

    void pageWithLevel_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QByteArray>("expected"); // empty: no page
        QByteArray replaced = page;
        replaced.replace("value=levels.kxl", "value=play.kxl");
        QTest::newRow("the Level value replaced") << page << replaced;
        // The expected page is the same as for the bare value: the quotes are replaced along with
        // the old name.
        QByteArray quoted = page;
        quoted.replace("value=levels.kxl", "value=\"my levels.kxl\"");
        QTest::newRow("a quoted value") << quoted << replaced;
        // Tag and attribute names match in any case but stay as written; only the value changes.
        QByteArray otherCase = page;
        otherCase.replace("<param name=Level value=levels.kxl>", "<PARAM NAME=\"level\" VALUE=levels.kxl>");
        QByteArray otherCaseReplaced = otherCase;
        otherCaseReplaced.replace("VALUE=levels.kxl", "VALUE=play.kxl");
        QTest::newRow("names in other case") << otherCase << otherCaseReplaced;
        // With no Level to replace, a line for it goes in just before </applet>, with the page's
        // CR LF.
        QByteArray none = page;
        none.replace("<param name=Level value=levels.kxl>\r\n", "");
        QByteArray added = none;
        added.replace("</applet>", "<param name=Level value=play.kxl>\r\n</applet>");
        QTest::newRow("no Level: one added") << none << added;
        // The Scale line becomes a first Level, so the page has two. Only the first changes; the
        // second keeps levels.kxl.
        QByteArray twice = page;
        twice.replace("<param name=Scale value=1>", "<param name=Level value=first.kxl>");
        QByteArray firstReplaced = twice;
        firstReplaced.replace("value=first.kxl", "value=play.kxl");
        QTest::newRow("the first of two, which the game takes") << twice << firstReplaced;
        QByteArray outside = none;
        outside.replace("</html>", "<param name=Level value=x.kxl></html>");
        QByteArray outsideAdded = outside;
        outsideAdded.replace("</applet>", "<param name=Level value=play.kxl>\r\n</applet>");
        QTest::newRow("a Level after the applet ignored") << outside << outsideAdded;
        // These two bytes are not valid UTF-8, so a page decoded and encoded again as UTF-8 would
        // come out different.
        QByteArray latin1 = page;
        latin1.replace("<html>", "<html>\xe9\xff");
        QByteArray latin1Replaced = replaced;
        latin1Replaced.replace("<html>", "<html>\xe9\xff");
        QTest::newRow("other bytes unchanged") << latin1 << latin1Replaced;
        QTest::newRow("no applet tag") << QByteArray("<html><body></body></html>") << QByteArray();
    }

    void pageWithLevel()
    {
        // This local `page` hides the constant above; the row's bytes are the ones rewritten.
        QFETCH(QByteArray, page);
        QFETCH(QByteArray, expected);
        const std::optional<QByteArray> made = play::pageWithLevel(page, "play.kxl");
        QCOMPARE(made.has_value(), !expected.isEmpty());
        if (made)
            QCOMPARE(*made, expected);
    }

    // Files a program that has ended left behind go; those of running ones, and anything else,
    // stay.
    void leftFilesRemoved()
    {
        QTemporaryDir folder;
        const QString ended = QString::number(kolabrix::testing::endedProcess());
        const QString left = QLatin1String(temporaryGamePrefix) + ended + "-1.kxl";
        const QString leftPage = QLatin1String(temporaryGamePrefix) + ended + "-2.htm";
        const QString running = ownName(1, ".kxl");
        // The name fits in full, but it belongs to a folder, and only files are removed.
        const QString leftFolder = QLatin1String(temporaryGamePrefix) + ended + "-3.kxl";
        // Begins like a leftover of the ended process, but has no number after the dash, so it has
        // to stay.
        const QString notOurs = QLatin1String(temporaryGamePrefix) + ended + "-notes.txt";
        const QString usersFile = "kolabrix.kxl";
        for (const QString &name : {left, leftPage, running, notOurs, usersFile})
            QVERIFY(testing::writeBytes(folder.filePath(name), "x"));
        QVERIFY(QDir().mkdir(folder.filePath(leftFolder)));
        QStringList removed = removeLeftTemporaryGameFiles(folder.path());
        // The order of the names found in a folder is not fixed, so they are sorted before the
        // comparison.
        removed.sort();
        QCOMPARE(removed, (QStringList{left, leftPage}));
        for (const QString &name : {running, notOurs, usersFile, leftFolder})
            QVERIFY2(QFileInfo::exists(folder.filePath(name)), qPrintable(name));
        QVERIFY(!QFileInfo::exists(folder.filePath(left)));
    }

    void processesRunningOrNot()
    {
        QVERIFY(processRunning(::getpid()));
        QVERIFY(!processRunning(kolabrix::testing::endedProcess()));
        // For kill(), 0 means the caller's process group and -1 every process it may signal, so
        // passing these on would report them as running. Neither is the id of one process.
        QVERIFY(!processRunning(0));
        QVERIFY(!processRunning(-1));
    }
};

QTEST_GUILESS_MAIN(TestTemporaryGameFiles)
#include "test_temporary_game_files.moc"
