/*
 * Points the level maker window at paths that are malformed, not regular files or too large to
 * write, then checks the message boxes, the window's fields and the disk. Each test sets up a
 * scripted prompter, creates the window, passes it a path with chooseScenario and clicks Load or
 * Build. Answers and file choices have to be queued before the click that uses them. The tests of
 * a refused load first fill the levels text with keptLevels and finish with verifyUntouched.
 */
#include "level_maker_fixture.h"

#include "fault_injection.h"
#include "field_text.h"
#include "memcheck.h"
#include "test_files.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kolabrix;
using namespace kolabrix::level_maker;
using namespace kolabrix::level_maker::testing;
using kolabrix::testing::FileSizeLimit;
using kolabrix::testing::readBytes;
using kolabrix::testing::writeBytes;

namespace {

// The report of a file Load or Add Ball List File refused: the file, and why.
QString notRead(const QString &path, const QString &reason)
{
    return QStringLiteral("That file could not be found\r\n") + path
           + QStringLiteral("\r\nThe file was not read: ") + reason;
}

QString notRegular(const QString &path)
{
    return notRead(path, QStringLiteral("it is not a regular file"));
}
// Joined by CR LF because levelsText returns the lines that way and the two are compared whole.
const QString keptLevels = QStringLiteral("L keep,1,2\r\nB 1,2,3,4,5,6");

// The tests count lines, so they rely on the result holding no line break.
QByteArray binaryLine(qsizetype size)
{
    return kolabrix::testing::randomLine(size, 4711);
}

bool isFifo(const QString &path)
{
    // The keyword struct is needed here: the function stat hides the type of the same name.
    struct stat status{};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

} // namespace

class TestBadInput : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests, so each one uses its own file name in it.
    QTemporaryDir m_dir;

    // Expects keptLevels to be in the levels text already. A failed check returns only from this
    // helper, not from the test, so call it last.
    void verifyUntouched(KolabrixLevelMaker &window)
    {
        QCOMPARE(window.TxtAuthor->text(), QStringLiteral("Anon."));
        QCOMPARE(levelsText(window), keptLevels);
        QVERIFY(!window.findChild<FrmAddLevel *>());
    }

private Q_SLOTS:
    void unreadableScenarioIsRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("binary, few lines")
            << binaryLine(4096) + "\n" + binaryLine(100) << "it has fewer than 6 lines";
        QTest::newRow("50 MB single line")
            << QByteArray(50 * 1024 * 1024, 'x') << "line 1 is longer than 65,536 characters";
    }

    void unreadableScenarioIsRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        if (content.size() > kolabrix::testing::memcheckSizeLimit && kolabrix::testing::runningUnderMemcheck())
            QSKIP("tens of megabytes take minutes under memcheck");
        // Order matters: locals are destroyed in reverse, so the window goes first, while the
        // prompter and its override still exist.
        ScriptedPrompter script;
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        const QString path = m_dir.filePath(QStringLiteral("bad.kxl"));
        QVERIFY(writeBytes(path, content));
        content.clear();
        chooseScenario(window, script, path);
        setFieldText(window.TxtLevels, keptLevels);
        // The edited levels text counts as unsaved work, so Load asks before it reads; the report
        // therefore comes second.
        script.answers.enqueue(Prompter::Answer::Yes);
        window.CmdLoad->click();
        QCOMPARE(messageTexts(script), (QStringList{loadQuestion(), notRead(path, reason)}));
        verifyUntouched(window);
    }

    // A binary file with six lines or more is no scenario, but it loads like one: it must not
    // crash, and every byte becomes one character.
    void binaryScenarioWithManyLinesLoads()
    {
        ScriptedPrompter script;
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        const QByteArray author = binaryLine(300);
        QByteArray content = "h\r\nBallType=t\r\n" + author + "\r\n";
        for (int i = 0; i < 20; ++i)
            content += binaryLine(1000 + i) + "\n";
        const QString path = m_dir.filePath(QStringLiteral("binary.kxl"));
        QVERIFY(writeBytes(path, content));
        chooseScenario(window, script, path);
        window.CmdLoad->click();
        // Nothing was typed before Load, so no question is expected and no answer is queued.
        QVERIFY(script.messages().isEmpty());
        QCOMPARE(window.TxtAuthor->text(), QString::fromLatin1(author));
        // The file has 3 + 20 = 23 lines. The header takes the first 6, three of them binary,
        // which leaves 17; the final line break adds no further line.
        QCOMPARE(window.TxtLevels->document()->blockCount(), 17);
    }

    void directoryInPlaceOfAFile()
    {
        ScriptedPrompter script;
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        const QString folder = m_dir.filePath(QStringLiteral("folder.kxl"));
        QVERIFY(QDir().mkpath(folder));
        chooseScenario(window, script, folder);
        setFieldText(window.TxtLevels, keptLevels);
        script.answers.enqueue(Prompter::Answer::Yes);
        window.CmdLoad->click();
        window.CmdBuild->click();
        // The choice made for the scenario is already used up; the ball list button asks for a
        // file of its own.
        script.files.enqueue(folder);
        window.addBallWindow()->CmdAddBallList->click();
        QCOMPARE(messageTexts(script),
                 (QStringList{loadQuestion(), notRegular(folder), QStringLiteral("error"),
                              notRegular(folder)}));
        QVERIFY(QFileInfo(folder).isDir());
        verifyUntouched(window);
    }

    // A device or pipe as the scenario path is refused: never read (it could block) and never
    // replaced by a regular file.
    void pipeAsScenarioPathIsRefused()
    {
        ScriptedPrompter script;
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        const QString pipe = m_dir.filePath(QStringLiteral("pipe.kxl"));
        QVERIFY(kolabrix::testing::makePipe(pipe));
        chooseScenario(window, script, pipe);
        setFieldText(window.TxtLevels, keptLevels);
        // Build runs before Load here, so its "error" comes first in the list below.
        window.CmdBuild->click();
        script.answers.enqueue(Prompter::Answer::Yes);
        window.CmdLoad->click();
        QCOMPARE(messageTexts(script),
                 (QStringList{QStringLiteral("error"), loadQuestion(), notRegular(pipe)}));
        // A build that put a regular file at this path would fail here.
        QVERIFY(isFifo(pipe));
        verifyUntouched(window);
    }

    void fullDiskKeepsTheEarlierFile()
    {
        ScriptedPrompter script;
        PrompterOverride use(script);
        KolabrixLevelMaker window;
        // A folder of its own, as the last check lists everything in it and other tests leave
        // files in m_dir.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("full.kxl"));
        chooseScenario(window, script, path);
        setFieldText(window.TxtLevels, keptLevels);
        window.CmdBuild->click();
        const QByteArray earlier = readBytes(path);
        QVERIFY(earlier.contains("L keep,1,2"));

        QString big;
        // Each line takes at least 39 bytes, so the text comes to at least 78,000, far over the
        // 4,096 allowed below.
        for (int i = 0; i < 2000; ++i)
            big += QStringLiteral("L %1,-1,Level %1,99999,556556,-999,-999\r\n").arg(i);
        setFieldText(window.TxtLevels, big);
        {
            // The block limits fullDisk's lifetime to this one build.
            FileSizeLimit fullDisk(4096);
            window.CmdBuild->click();
        }
        QCOMPARE(messageTexts(script), (QStringList{QStringLiteral("Done"), QStringLiteral("error")}));
        QCOMPARE(readBytes(path), earlier);
        QCOMPARE(levelsText(window), big);
        // The failed build must not leave a partial or temporary file beside the earlier one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("full.kxl")});
    }
};

QTEST_MAIN(TestBadInput)
#include "test_bad_input.moc"
