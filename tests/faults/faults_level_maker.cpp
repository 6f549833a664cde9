#include "faults.h"

#include "fault_checks.h"
#include "fault_injection.h"
#include "field_text.h"
#include "guarded_read.h"
#include "level_maker_window.h"
#include "memcheck.h"
#include "scenario_file.h"
#include "test_files.h"
#include "thread_cpu_timer.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace kolabrix;
using namespace kolabrix::level_maker;
using namespace kolabrix::faults;

namespace {

const QByteArray earlierScenario = "<Kolabrix Scenario File v1.2>\r\nBallType=old.kxbt\r\nOld\r\n"
                                   "Old title\r\n3\r\n500\r\nL 1,2,Old level\r\n";

Box error()
{
    return {QStringLiteral("error"), QString(), Prompter::Icon::None};
}

// "That file could not be found", the file it looked for, and why, each on a line of its own.
Box notRead(const QString &file, const QString &reason)
{
    return {QStringLiteral("That file could not be found\r\n") + file
                + QStringLiteral("\r\nThe file was not read: ") + reason,
            QString(), Prompter::Icon::None};
}

// What Load asks first while the window holds unsaved work, as the session's window does.
Box loadQuestion()
{
    return {QStringLiteral("Do you want to load another file without saving?\r\nNote:  All "
                           "unsaved data will be lost"),
            QStringLiteral("Load?"), Prompter::Icon::Question, Prompter::Buttons::YesNo};
}

// One level maker with texts in its header fields, its levels text and both secondary windows,
// and a scenario file on disk in a folder of its own.
struct Session
{
    Session()
        : override(script)
    {
        QDir(dir.path()).mkpath(QStringLiteral("levels"));
        testing::writeBytes(scenario, earlierScenario);
        window.TxtTitle->setText(QStringLiteral("Typed title"));
        window.TxtAuthor->setText(QStringLiteral("Ann"));
        setFieldText(window.TxtLevels, QStringLiteral("L keep,1,Kept\r\nB 1,2,3,4,5,6"));
        FrmAddLevel *addLevel = window.addLevelWindow();
        addLevel->TxtArg[2]->setText(QStringLiteral("Typed level"));
        addLevel->ChkBallDrop->setChecked(true);
        window.addBallWindow()->TxtBX->setText(QStringLiteral("77"));
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    void choose(const QString &file)
    {
        script.files.enqueue(file);
        window.CmdChooseFile->click();
    }
    void importBallList(const QString &file)
    {
        script.files.enqueue(file);
        window.addBallWindow()->CmdAddBallList->click();
    }

    QTemporaryDir dir;
    const QString scenario = dir.filePath(QStringLiteral("levels/old.kxl"));
    ScriptedPrompter script;
    PrompterOverride override;
    KolabrixLevelMaker window;
};

// The path Build and Load use until a file is chosen is relative to the current folder: that
// folder is deleted under the running program.
bool deleteCurrentFolder(const QString &folder)
{
    return QDir::setCurrent(folder) && QDir(folder).removeRecursively();
}

} // namespace

class FaultsLevelMaker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // "Build" under the faults its own tests leave out: "error" and nothing else, the earlier
    // file and every window text as they were, no file left behind.
    void buildKeepsEverything_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("full disk, write held in the buffer") << "full disk, small";
        QTest::newRow("device") << "device";
        QTest::newRow("path through a file") << "through a file";
        QTest::newRow("folder deleted while the program runs") << "deleted";
        QTest::newRow("read-only earlier file") << "read-only";
        QTest::newRow("current folder deleted, path not yet chosen") << "current folder deleted";
    }

    void buildKeepsEverything()
    {
        QFETCH(QString, fault);
        if (fault == QLatin1String("read-only") && runningAsRoot())
            QSKIP("running as root, which writes a file whatever its permissions");
        const CurrentFolderGuard currentFolder;
        Session s;
        std::optional<testing::FileSizeLimit> limit;
        if (fault == QLatin1String("read-only")) {
            QVERIFY(makeReadOnly(s.scenario));
            s.choose(s.scenario);
        } else if (fault == QLatin1String("full disk, small")) {
            // Some 3 KB: held in the write buffer until the last flush, beyond the 1 KB allowed.
            QString levels;
            for (int i = 0; i < 40; ++i)
                levels += QStringLiteral("L %1,-1,Level %1,99999,556556,-999,-999\r\n").arg(i);
            setFieldText(s.window.TxtLevels, levels);
            s.choose(s.scenario);
            limit.emplace(1024);
        } else if (fault == QLatin1String("current folder deleted")) {
            QVERIFY(deleteCurrentFolder(s.path(QStringLiteral("levels"))));
        } else if (fault == QLatin1String("device")) {
            s.choose(QStringLiteral("/dev/null"));
        } else if (fault == QLatin1String("through a file")) {
            s.choose(s.scenario + QStringLiteral("/new.kxl"));
        } else {
            s.choose(s.path(QStringLiteral("levels/new.kxl")));
            s.window.CmdBuild->click();
            QCOMPARE(shownBoxes(s.script), describe({{QStringLiteral("Done"), QString(),
                                                      Prompter::Icon::None}}));
            s.script.clear();
            QVERIFY(QDir(s.path(QStringLiteral("levels"))).removeRecursively());
        }
        const QMap<QString, QString> before = windowTexts(&s.window);
        const QStringList entries = folderEntries(s.dir.path());
        s.window.CmdBuild->click();
        limit.reset();

        QCOMPARE(shownBoxes(s.script), describe({error()}));
        QCOMPARE(windowTexts(&s.window), before);
        QCOMPARE(folderEntries(s.dir.path()), entries);
        if (!fault.contains(QLatin1String("deleted")))
            QCOMPARE(testing::readBytes(s.scenario), earlierScenario);
        QVERIFY(isCharacterDevice(QStringLiteral("/dev/null")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/kolabrix.kxl")));
    }

    // "Load" and "Add Ball List File" from what cannot be read: the one message with the reason
    // under it, within a second, and no field, no levels text, no Add Level value changes.
    void readersChangeNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        const QString notRegular = QStringLiteral("it is not a regular file");
        const QString tooLarge = QStringLiteral("it is larger than 64,000,000 bytes");
        const QString longLine = QStringLiteral("line 8 is longer than 65,536 characters");
        for (const char *command : {"Load", "Add Ball List File"}) {
            QTest::addRow("%s, path through a file", command)
                << command << "through a file" << "it cannot be opened (Not a directory)";
            QTest::addRow("%s, no read permission", command)
                << command << "unreadable" << "it cannot be opened (Permission denied)";
        }
        QTest::newRow("Load, folder deleted while the program runs")
            << "Load" << "deleted" << "it cannot be opened (No such file or directory)";
        QTest::newRow("Load, current folder deleted, path not yet chosen")
            << "Load" << "current folder deleted" << "it cannot be opened (No such file or directory)";
        for (const char *command : {"Load", "Add Ball List File"}) {
            QTest::addRow("%s, named pipe without a writer", command) << command << "pipe" << notRegular;
            QTest::addRow("%s, link to a named pipe", command) << command << "link to pipe" << notRegular;
            QTest::addRow("%s, link to /dev/zero", command) << command << "link to zero" << notRegular;
            QTest::addRow("%s, sparse file one byte over 64 MB", command)
                << command << "over limit" << tooLarge;
            QTest::addRow("%s, 32 GiB sparse file", command) << command << "huge" << tooLarge;
            QTest::addRow("%s, a line of 1 MiB + 1", command) << command << "long line" << longLine;
            QTest::addRow("%s, a line of 64 KiB + 1", command)
                << command << "line over 64 KiB" << longLine;
            QTest::addRow("%s, 64 million empty lines", command)
                << command << "empty lines" << "it has more than 500,000 lines";
        }
        QTest::newRow("Add Ball List File, more lines than the levels text may hold")
            << "Add Ball List File" << "fills the levels text"
            << "the levels text would have more than 499,994 lines";
    }

    void readersChangeNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        if (fault == QLatin1String("unreadable") && runningAsRoot())
            QSKIP("running as root, which reads a file whatever its permissions");
        if (fault == QLatin1String("empty lines") && testing::runningUnderMemcheck())
            QSKIP("64 MB take minutes under memcheck");
        const CurrentFolderGuard currentFolder;
        Session s;
        QString file = s.scenario;
        if (fault == QLatin1String("through a file")) {
            file += QStringLiteral("/x.kxl");
        } else if (fault == QLatin1String("unreadable")) {
            QVERIFY(revokeAllPermissions(file));
        } else if (fault == QLatin1String("pipe")) {
            file = s.path(QStringLiteral("balls.kxlb"));
            QVERIFY(kolabrix::testing::makePipe(file));
        } else if (fault.startsWith(QLatin1String("link to"))) {
            file = s.path(QStringLiteral("link.kxlb"));
            const QString pipe = s.path(QStringLiteral("pipe"));
            QVERIFY(fault.endsWith(QLatin1String("zero")) || kolabrix::testing::makePipe(pipe));
            QVERIFY(QFile::link(fault.endsWith(QLatin1String("zero")) ? QStringLiteral("/dev/zero")
                                                                       : pipe,
                                file));
        } else if (fault == QLatin1String("over limit") || fault == QLatin1String("huge")) {
            file = s.path(QStringLiteral("big.kxl"));
            QFile big(file);
            QVERIFY(big.open(QIODevice::WriteOnly)
                    && big.resize(fault == QLatin1String("huge") ? qint64(32) << 30
                                                                 : readLimit::scenarioFile + 1));
        } else if (fault == QLatin1String("long line") || fault == QLatin1String("line over 64 KiB")) {
            file = s.path(QStringLiteral("long.kxl"));
            const qsizetype length = fault == QLatin1String("long line") ? readLimit::line + 1
                                                                         : readLimit::levelsLine + 1;
            QVERIFY(testing::writeBytes(file, earlierScenario + "B "
                                                  + QByteArray(length - 2, '1') + "\r\n"));
        } else if (fault == QLatin1String("empty lines")) {
            file = s.path(QStringLiteral("empty.kxl"));
            QVERIFY(testing::writeBytes(file, QByteArray(readLimit::scenarioFile - 1, '\n')));
        } else if (fault == QLatin1String("fills the levels text")) {
            file = s.path(QStringLiteral("full.kxlb"));
            QVERIFY(testing::writeBytes(file, QByteArray(levelsTextLineLimit(), '\n')));
        }
        const bool load = command == QLatin1String("Load");
        if (fault == QLatin1String("current folder deleted")) {
            // A scenario under the name Load uses until a file is chosen, in the current folder.
            QVERIFY(QFile::copy(s.scenario, s.path(QStringLiteral("levels/kolabrix.kxl"))));
            QVERIFY(deleteCurrentFolder(s.path(QStringLiteral("levels"))));
        } else if (load) {
            s.choose(file);
        }
        if (fault == QLatin1String("deleted"))
            QVERIFY(QDir(s.path(QStringLiteral("levels"))).removeRecursively());
        s.script.clear();
        const QMap<QString, QString> before = windowTexts(&s.window);
        const QStringList entries = folderEntries(s.dir.path());
        const testing::ThreadCpuTimer timer;
        if (load) {
            // Yes to losing the typed work: the refused file must keep it all the same.
            s.script.answers.enqueue(Prompter::Answer::Yes);
            s.window.CmdLoad->click();
        } else {
            s.importBallList(file);
        }
        QVERIFY(timer.elapsed() < 1000);

        // Until a file is chosen, Load looks for the default name in the current folder.
        const QString lookedFor = fault == QLatin1String("current folder deleted")
                                      ? QStringLiteral("kolabrix.kxl")
                                      : file;
        QCOMPARE(shownBoxes(s.script), load ? describe({loadQuestion(), notRead(lookedFor, reason)})
                                            : describe({notRead(lookedFor, reason)}));
        QCOMPARE(windowTexts(&s.window), before);
        QCOMPARE(folderEntries(s.dir.path()), entries);
        if (fault == QLatin1String("unreadable"))
            QVERIFY(restoreOwnerPermissions(file));
        if (fault == QLatin1String("pipe"))
            QVERIFY(isPipe(file));
        if (fault == QLatin1String("huge"))
            QCOMPARE(QFileInfo(file).size(), qint64(32) << 30);
        if (!fault.contains(QLatin1String("deleted")))
            QCOMPARE(testing::readBytes(s.scenario), earlierScenario);
    }

    // Another process swaps the chosen scenario and a named pipe under their two names again and
    // again while Load runs in a loop: every Load returns at once, with the scenario or with the
    // one message. A Load that waited on the pipe is let go when the swapping ends, by the
    // swapper opening both names for writing, so a failure shows as a slow Load, not a hang.
    void loadNeverWaitsOnASwappedPipe()
    {
        Session s;
        const QString scenario = s.path(QStringLiteral("swap.kxl"));
        const QString other = s.path(QStringLiteral("other.kxl"));
        QVERIFY(testing::writeBytes(scenario, earlierScenario));
        QVERIFY(kolabrix::testing::makePipe(other));
        s.choose(scenario);
        // Loaded once, nothing is unsaved: no Load below asks first.
        s.script.answers.enqueue(Prompter::Answer::Yes);
        s.window.CmdLoad->click();
        QVERIFY(!s.window.isWindowModified());
        s.script.clear();

        testing::NameSwapper swapper(scenario, other);
        QVERIFY(swapper.started());
        const testing::NameSwapper::Runs loads =
            swapper.runWhileSwapping([&] { s.window.CmdLoad->click(); });
        QVERIFY2(loads.slowestMs < 1000,
                 qPrintable(QStringLiteral("a Load took %1 ms").arg(loads.slowestMs)));
        QVERIFY(loads.count > 0);
        // The pipe, or no file at all between two renames.
        const QStringList expected = describe(
            {notRead(scenario, QStringLiteral("it is not a regular file")),
             notRead(scenario, QStringLiteral("it cannot be opened (No such file or directory)"))});
        for (const QString &box : shownBoxes(s.script))
            QVERIFY2(expected.contains(box), qPrintable(box));
    }

    // A ball list of binary garbage is appended line by line, whatever its line ends, and
    // "Build" writes every byte back.
    void garbageBallListRoundTrip()
    {
        Session s;
        QList<QByteArray> lines;
        QByteArray list;
        const QByteArray breaks[] = {"\r\n", "\r", "\n"};
        for (int i = 0; i < 30; ++i) {
            lines.append(kolabrix::testing::randomLine(200 + i, 99 + i));
            list += lines.last() + breaks[i % 3];
        }
        const QString listPath = s.path(QStringLiteral("garbage.kxlb"));
        QVERIFY(testing::writeBytes(listPath, list));
        s.importBallList(listPath);
        s.choose(s.path(QStringLiteral("out.kxl")));
        s.window.CmdBuild->click();

        QCOMPARE(shownBoxes(s.script), describe({{QStringLiteral("Done"), QString(),
                                                  Prompter::Icon::None}}));
        const QByteArray written = testing::readBytes(s.path(QStringLiteral("out.kxl")));
        QVERIFY(written.endsWith("L keep,1,Kept\r\nB 1,2,3,4,5,6\r\n" + lines.join("\r\n")
                                 + "\r\n"));
        QCOMPARE(testing::readBytes(listPath), list);
    }

    // A ball list of 30 MB in lines of the longest length read (64 KiB) is 480 more lines of the
    // levels text, and "Build" writes it back whole.
    void hugeBallList()
    {
        if (testing::runningUnderMemcheck())
            QSKIP("tens of megabytes take minutes under memcheck");
        Session s;
        QByteArray line(readLimit::levelsLine, 'b');
        line.replace(0, 2, "B ");
        const QByteArray list = QByteArrayList(480, line).join("\r\n");
        const QString listPath = s.path(QStringLiteral("huge.kxlb"));
        QVERIFY(testing::writeBytes(listPath, list));
        s.importBallList(listPath);
        s.choose(s.path(QStringLiteral("out.kxl")));
        s.window.CmdBuild->click();

        QCOMPARE(shownBoxes(s.script), describe({{QStringLiteral("Done"), QString(),
                                                  Prompter::Icon::None}}));
        const QByteArray written = testing::readBytes(s.path(QStringLiteral("out.kxl")));
        QVERIFY(written.startsWith(
            "<Kolabrix Scenario File v1.2>\r\nBallType=type.kxbt\r\nAnn\r\n"));
        QVERIFY(written.endsWith("\r\nL keep,1,Kept\r\nB 1,2,3,4,5,6\r\n" + list + "\r\n"));
        QCOMPARE(testing::readBytes(listPath), list);
    }

    // A ball list that fills the levels text to its last line is taken whole, into an empty text
    // as into one with lines, and what "Build" writes "Load" reads back.
    void ballListUpToTheLimit_data()
    {
        QTest::addColumn<bool>("emptyText");
        QTest::newRow("into an empty levels text") << true;
        QTest::newRow("after the lines of the levels text") << false;
    }

    void ballListUpToTheLimit()
    {
        QFETCH(bool, emptyText);
        if (testing::runningUnderMemcheck())
            QSKIP("half a million lines take minutes under memcheck");
        Session s;
        if (emptyText)
            setFieldText(s.window.TxtLevels, QString());
        const qsizetype listLines = levelsTextLineLimit() - (emptyText ? 0 : 2);
        const QString listPath = s.path(QStringLiteral("full.kxlb"));
        QVERIFY(testing::writeBytes(listPath, QByteArray("B\n").repeated(listLines)));
        s.importBallList(listPath);
        QCOMPARE(s.window.TxtLevels->document()->blockCount(), levelsTextLineLimit());
        const QString typed = fieldText(s.window.TxtLevels);

        s.choose(s.path(QStringLiteral("full.kxl")));
        s.window.CmdBuild->click();
        setFieldText(s.window.TxtLevels, QString());
        s.script.answers.enqueue(Prompter::Answer::Yes);
        s.window.CmdLoad->click();

        QCOMPARE(shownBoxes(s.script),
                 describe({{QStringLiteral("Done"), QString(), Prompter::Icon::None},
                           loadQuestion()}));
        QCOMPARE(fieldText(s.window.TxtLevels), typed);
    }

    // A character outside Latin-1 in any kind of field reaches the scenario as one '?' a
    // character, also one beyond the basic plane; the field keeps what was typed.
    void outsideLatin1_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("header field") << "TxtTitle";
        QTest::newRow("type file after its key") << "TxtTypeFile";
        QTest::newRow("levels text") << "TxtLevels";
        QTest::newRow("Add Level field") << "TxtArg(2)";
        QTest::newRow("Add Ball field") << "TxtType";
    }

    void outsideLatin1()
    {
        QFETCH(QString, field);
        Session s;
        const QString text = outsideLatin1Text();
        if (field == QLatin1String("TxtLevels")) {
            s.window.TxtLevels->moveCursor(QTextCursor::End);
            s.window.TxtLevels->insertPlainText(QStringLiteral("\r\nL ") + text);
        } else {
            auto *edit = s.window.findChild<QLineEdit *>(field);
            edit->clear();
            edit->insert(text);
        }
        if (field == QLatin1String("TxtArg(2)"))
            s.window.addLevelWindow()->CmdAddThis->click();
        if (field == QLatin1String("TxtType"))
            s.window.addBallWindow()->CmdAddThis->click();
        const QMap<QString, QString> before = windowTexts(&s.window);
        s.choose(s.path(QStringLiteral("out.kxl")));
        s.window.CmdBuild->click();

        const QByteArray bytes = testing::readBytes(s.path(QStringLiteral("out.kxl")));
        QByteArray expected = outsideLatin1Bytes();
        if (field == QLatin1String("TxtTypeFile"))
            expected.prepend("\r\nBallType=");
        else if (field == QLatin1String("TxtArg(2)"))
            expected = "," + expected + ",";
        else if (field == QLatin1String("TxtType"))
            expected = "," + expected + "\r\n";
        else if (field == QLatin1String("TxtLevels"))
            expected = "\r\nL " + expected + "\r\n";
        else
            expected = "\r\n" + expected + "\r\n";
        QVERIFY2(bytes.contains(expected), bytes.constData());
        QCOMPARE(bytes.count('?'), 3);
        QCOMPARE(windowTexts(&s.window), before);
        QCOMPARE(shownBoxes(s.script), describe({{QStringLiteral("Done"), QString(),
                                                  Prompter::Icon::None}}));
    }
};

namespace kolabrix::faults {

int runLevelMakerFaults(int argc, char **argv)
{
    FaultsLevelMaker tests;
    return QTest::qExec(&tests, argc, argv);
}

} // namespace kolabrix::faults

#include "faults_level_maker.moc"
