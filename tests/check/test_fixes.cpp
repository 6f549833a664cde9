// The fixes the checker offers: each, applied through --fix's own path, gives back exactly the
// bytes that were meant, and checking again finds nothing; a file changed after the check is
// left alone; and the one function that applies a fix keeps to its columns.
#include "fix_files.h"
#include "fixes.h"
#include "folder_check.h"
#include "test_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace kolabrix;
using namespace kolabrix::check;

namespace {

// The environment variable has to name the fixtures folder before the test runs. The tests work on
// copies of this folder, so the fixture itself stays unchanged.
QString cleanFolder()
{
    return qEnvironmentVariable("KOLABRIX_FIXTURES") + QStringLiteral("/check/clean");
}

// Copies file by file and makes the parent folders on the way, so empty folders and hidden files
// are not carried over. It stops at the first file that cannot be written.
bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // The cut keeps the leading slash: with `from` ending in "/clean", a path ending in
        // "/clean/images/sky.gif" gives "/images/sky.gif" to add to `to`.
        const QString target = to + path.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path())
            || !testing::writeBytes(target, testing::readBytes(path)))
            return false;
    }
    return true;
}

// The bytes with the first `meant` on line `line` (1-based) written as `written`.
QByteArray typedOver(QByteArray bytes, int line, const QByteArray &meant, const QByteArray &written)
{
    qsizetype start = 0;
    for (int i = 1; i < line; ++i)
        start = bytes.indexOf('\n', start) + 1;
    // The search begins at the line but does not end with it, so `meant` has to occur on that
    // line. An empty result tells the caller that the text was not found.
    const qsizetype at = bytes.indexOf(meant, start);
    return at < 0 ? QByteArray() : bytes.replace(at, meant.size(), written);
}

} // namespace

// The folder tests share one course: copy the clean folder, put one mistake into a file, check the
// folder, and fix from that run's findings. Because the clean bytes are known, success is judged
// by comparing whole files and not just the repaired word.
class TestFixes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fixGivesTheMeantBytes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("meant");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("rule");
        // Turns the literals into the exact column types, since QFETCH fails when the type
        // streamed into a row differs from the one declared.
        const auto row = [](const char *name, const char *file, int line, const char *meant,
                            const char *written, const char *rule) {
            QTest::newRow(name) << QString::fromLatin1(file) << line << QByteArray(meant)
                                << QByteArray(written) << QString::fromLatin1(rule);
        };
        // The neighbouring value and commas are included so that the search hits this flag and not
        // another "false" on the line.
        row("misspelt flag", "levels.kxl", 7, "2000,false,", "2000,flase,", "level-boolean");
        // The blank stands between the flag and the '\r', so the fix has to remove it and still
        // leave the line end whole.
        row("flag with a trailing blank", "levels.kxl", 7, ",0,false\r", ",0,false \r", "level-boolean");
        // A flag that is wrong only in its capitals has a rule of its own, apart from the one for
        // a misspelt flag.
        row("flag in capitals", "levels.kxl", 10, "2000,false,", "2000,False,", "level-boolean-case");
        row("flag one letter short", "types.kxbt", 15, " true", " tru", "types-direction-flag");
        row("blanks around a whole number", "levels.kxl", 8, "B 50,", "B  50 ,", "ball-number");
        // A fraction of zero loses nothing when dropped, so 3.0 can become 3. The row with 3.5
        // further down shows the case that gets no fix.
        row("a whole number with .0", "levels.kxl", 10, ",3,4,", ",3.0,4,", "level-number");
        row("starting lives with a blank", "levels.kxl", 5, "3", "3 ", "scenario-starting-lives");
        row("bonus score with .00", "levels.kxl", 6, ",3000,", ",3000.00,", "scenario-bonus-lives");
        row("points value with a blank", "types.kxbt", 3, ",200,", ", 200,", "types-values");
        row("decimal comma", "Kolabrix.html", 9, "1.3", "1,3", "page-value-kind");
        row("page whole number with .0", "Kolabrix.html", 14, "140", "140.0", "page-value-kind");
        // The fix has to take away the extra quotes on both sides and keep the name between them.
        row("doubled quotes", "Kolabrix.html", 13, "\"backgrounds.kxbf\"",
            "\"\"backgrounds.kxbf\"\"", "page-value-cut");
        // In the letter case rows the right spelling is that of the file in the folder, so the fix
        // takes it from there.
        row("image letter case in a list", "backgrounds.kxbf", 1, "images/sky.gif",
            "Images/Sky.gif", "list-file-missing");
        row("sound letter case in a list", "sounds.kxsf", 3, "tune.midi", "Tune.MIDI",
            "list-file-missing");
        row("image letter case on the page", "Kolabrix.html", 25, "intro.gif", "Intro.gif",
            "file-missing");
        row("list letter case on the page", "Kolabrix.html", 23, "sounds.kxsf", "Sounds.kxsf",
            "file-missing");
        row("scenario letter case on the page", "Kolabrix.html", 24, "levels.kxl", "Levels.kxl",
            "file-missing");
        // The name here is only the beginning of image file names, and the case is wrong in both
        // the folder and the file part: "Balls/ball-0" must become "balls/Ball-0".
        row("ball image prefix letter case", "types.kxbt", 5, "images/balls/Ball-0",
            "images/Balls/ball-0", "file-missing");
    }

    void fixGivesTheMeantBytes()
    {
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(QByteArray, meant);
        QFETCH(QByteArray, written);
        QFETCH(QString, rule);
        QTemporaryDir dir;
        QVERIFY(copyFolder(cleanFolder(), dir.path()));
        const QString path = dir.filePath(file);
        const QByteArray clean = testing::readBytes(path);
        const QByteArray typed = typedOver(clean, line, meant, written);
        // Guards the data rows: if the clean file no longer holds `meant`, the test stops here and
        // not at a puzzling finding count.
        QVERIFY(!typed.isEmpty());
        QVERIFY(testing::writeBytes(path, typed));

        const CheckRun run = checkPath(dir.path());
        // One mistake must give exactly one finding in the whole folder, so a typo in one file
        // does not set off others elsewhere.
        QCOMPARE(run.findings.size(), 1);
        QCOMPARE(run.findings[0].rule, rule);
        QCOMPARE(run.findings[0].line, line);
        QVERIFY(run.findings[0].fix);
        const QList<FileFixes> fixed = fixFiles(run);
        QCOMPARE(fixed.size(), 1);
        QVERIFY2(fixed[0].problem.isEmpty(), qPrintable(fixed[0].problem));
        QCOMPARE(fixed[0].applied.size(), 1);
        // The comparison covers the whole file, so a changed line end or an extra byte fails as
        // well.
        QCOMPARE(testing::readBytes(path), clean);
        QCOMPARE(checkPath(dir.path()).findings, QList<Finding>());
    }

    // Where the value meant is not plain, there is a finding but no fix.
    void noFixWhereTheIntentIsUnsure_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("meant");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("a comma in a name") << "levels.kxl" << 7 << QByteArray("First")
                                           << QByteArray("Fir,st");
        QTest::newRow("a number past the end") << "levels.kxl" << 8 << QByteArray(",1,0\r")
                                               << QByteArray(",1,9\r");
        // "yes" is not a near spelling of either flag, unlike "flase", so no replacement is
        // offered.
        QTest::newRow("a word for a flag") << "levels.kxl" << 7 << QByteArray("2000,false,")
                                           << QByteArray("2000,yes,");
        QTest::newRow("a number with a real fraction") << "levels.kxl" << 10 << QByteArray(",3,4,")
                                                       << QByteArray(",3.5,4,");
        // No file differs from "cloud" by letter case alone, so there is no name to suggest.
        QTest::newRow("a missing file of no other case") << "backgrounds.kxbf" << 1
                                                         << QByteArray("sky") << QByteArray("cloud");
    }

    void noFixWhereTheIntentIsUnsure()
    {
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(QByteArray, meant);
        QFETCH(QByteArray, written);
        QTemporaryDir dir;
        QVERIFY(copyFolder(cleanFolder(), dir.path()));
        const QString path = dir.filePath(file);
        QVERIFY(testing::writeBytes(path, typedOver(testing::readBytes(path), line, meant, written)));
        const CheckRun run = checkPath(dir.path());
        QVERIFY(!run.findings.isEmpty());
        // The number of findings is left open here; what matters is that none of them offers a
        // fix.
        for (const Finding &finding : run.findings)
            QVERIFY2(!finding.fix, qPrintable(finding.message));
        // A run with nothing to fix holds on to no file bytes.
        QVERIFY(run.bytesRead.empty());
    }

    void fileChangedSinceTheCheckIsLeftAlone()
    {
        QTemporaryDir dir;
        QVERIFY(copyFolder(cleanFolder(), dir.path()));
        const QString path = dir.filePath(QStringLiteral("levels.kxl"));
        QVERIFY(testing::writeBytes(path, typedOver(testing::readBytes(path), 7, "2000,false,",
                                                    "2000,flase,")));
        const CheckRun run = checkPath(dir.path());
        QCOMPARE(run.findings.size(), 1);
        const QByteArray changed = testing::readBytes(path) + "B 1,1,1,1,1,0\r\n";
        QVERIFY(testing::writeBytes(path, changed));
        const QList<FileFixes> fixed = fixFiles(run);
        QCOMPARE(fixed.size(), 1);
        QVERIFY(fixed[0].applied.isEmpty());
        QVERIFY(fixed[0].problem.contains(QStringLiteral("changed")));
        // The file must keep both the typo and the added line.
        QCOMPARE(testing::readBytes(path), changed);
    }

    // A line appended while --fix rewrites the file, after the new bytes are written and before
    // they take the file's place, is never lost: the file is left alone and says why.
    void fileChangedDuringTheFixIsLeftAlone()
    {
        QTemporaryDir dir;
        QVERIFY(copyFolder(cleanFolder(), dir.path()));
        const QString path = dir.filePath(QStringLiteral("levels.kxl"));
        QVERIFY(testing::writeBytes(path, typedOver(testing::readBytes(path), 7, "2000,false,",
                                                    "2000,flase,")));
        const CheckRun run = checkPath(dir.path());
        QCOMPARE(run.findings.size(), 1);
        const QByteArray appended = testing::readBytes(path) + "B 1,1,1,1,1,0\r\n";
        int steps = 0;
        // The callback runs inside fixFiles, at the moment before the new file replaces the old
        // one, and plays the part of another program that writes to the target.
        const QList<FileFixes> fixed = fixFiles(run, [&](const QString &target) {
            ++steps;
            QFile file(target);
            if (file.open(QIODevice::Append))
                file.write("B 1,1,1,1,1,0\r\n");
        });
        // Proves that the callback really ran; without this the test could pass for some other
        // reason.
        QCOMPARE(steps, 1);
        QCOMPARE(fixed.size(), 1);
        QVERIFY(fixed[0].applied.isEmpty());
        QCOMPARE(fixed[0].problem, QStringLiteral("not fixed: the file changed since it was checked"));
        // Hidden files are listed too, since a leftover temporary file could have a name that
        // starts with a dot.
        QCOMPARE(testing::readBytes(path), appended);
        // No new file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QDir(cleanFolder()).entryList(QDir::Files | QDir::Hidden));
    }

    // The rewritten file keeps its mode, and its owner and group: only the text changes.
    void fixKeepsModeAndOwner_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("otherOwner");
        QTest::newRow("read-only for all") << 0444 << false;
        QTest::newRow("owner and group only") << 0640 << false;
        QTest::newRow("group-writable") << 0664 << false;
        QTest::newRow("another user's file") << 0644 << true;
    }

    void fixKeepsModeAndOwner()
    {
        QFETCH(int, mode);
        QFETCH(bool, otherOwner);
        // 0200 is the owner's write bit. Mode 0444 lacks it, so that row is skipped for an
        // ordinary user, while 0640 and 0664 have it and run for anyone.
        if (::geteuid() != 0 && (otherOwner || !(mode & 0200)))
            QSKIP("not root: only root can fix a read-only file or give a file to another user");
        QTemporaryDir dir;
        QVERIFY(copyFolder(cleanFolder(), dir.path()));
        const QString path = dir.filePath(QStringLiteral("levels.kxl"));
        const QByteArray clean = testing::readBytes(path);
        QVERIFY(testing::writeBytes(path, typedOver(clean, 7, "2000,false,", "2000,flase,")));
        const QByteArray name = QFile::encodeName(path);
        // chown takes bare numbers, so no such user or group has to exist on the machine.
        constexpr uid_t otherUser = 4321;
        constexpr gid_t otherGroup = 4322;
        if (otherOwner)
            QVERIFY(::chown(name.constData(), otherUser, otherGroup) == 0);
        // Owner and mode are set after the mistake is written, as a read-only file could not be
        // written by an ordinary user, and the mode comes last because chown may clear some mode
        // bits.
        QVERIFY(::chmod(name.constData(), mode_t(mode)) == 0);
        struct stat before{};
        QVERIFY(::stat(name.constData(), &before) == 0);

        const QList<FileFixes> fixed = fixFiles(checkPath(dir.path()));
        QCOMPARE(fixed.size(), 1);
        QVERIFY2(fixed[0].problem.isEmpty(), qPrintable(fixed[0].problem));
        QCOMPARE(testing::readBytes(path), clean);
        struct stat after{};
        QVERIFY(::stat(name.constData(), &after) == 0);
        // Since the inode is new, nothing is inherited from the old file: mode and owner have to
        // be carried over. A file created as 0664 under a umask of 022 would end up as 0644.
        QVERIFY(after.st_ino != before.st_ino); // a new file took its place
        // The mask drops the file type and keeps the permission bits with setuid, setgid and
        // sticky.
        QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
    }

    // A list the page names by an absolute name outside the game folder is a finding of its own,
    // never opened, so nothing in it is fixed or rewritten.
    void nothingOutsideTheFolderIsFixed()
    {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        QVERIFY(copyFolder(cleanFolder(), dir.path()));
        const QString list = elsewhere.filePath(QStringLiteral("backgrounds.kxbf"));
        // The list holds a wrong letter case on purpose: if it were opened, Sky.gif would bring a
        // second finding, and the count of one below would fail.
        QVERIFY(testing::writeBytes(list, "images/Sky.gif\r\nimages/sea.jpg\r\n"));
        const QString page = dir.filePath(QStringLiteral("Kolabrix.html"));
        QVERIFY(testing::writeBytes(page, typedOver(testing::readBytes(page), 13, "backgrounds.kxbf",
                                                    list.toLocal8Bit())));
        const CheckRun run = checkPath(dir.path());
        QCOMPARE(run.findings.size(), 1);
        QCOMPARE(run.findings[0].rule, QStringLiteral("file-outside"));
        QVERIFY(!run.findings[0].fix);
        QVERIFY(run.bytesRead.empty());
        // No finding has a fix, so there is not even an entry for a file.
        QVERIFY(fixFiles(run).isEmpty());
        QCOMPARE(testing::readBytes(list), QByteArray("images/Sky.gif\r\nimages/sea.jpg\r\n"));
    }

    // Line ends of every kind and bytes above 127 stay as they were; fixes on one line are made
    // from the right, and one that overlaps another is left out.
    void applyFixesKeepsEveryOtherByte()
    {
        const QByteArray bytes("a\xe9 flase\r\nx\ry True\nlast");
        const QList<Fix> fixes{
            replacement(u"flase", 1, 4, QStringLiteral("false")),
            replacement(u"True", 3, 3, QStringLiteral("true")),
            replacement(u"y", 3, 1, QStringLiteral("why")),
            replacement(u"y T", 3, 1, QStringLiteral("overlapping")),
            replacement(u"beyond", 4, 3, QStringLiteral("x")),
            replacement(u"none", 9, 1, QStringLiteral("x")),
        };
        const FixedBytes fixed = applyFixes(bytes, fixes);
        // Working from the right, "True" at column 3 is replaced before "y" grows to "why", so the
        // longer text cannot shift a column still to be used.
        QCOMPARE(fixed.bytes, QByteArray("a\xe9 false\r\nx\rwhy true\nlast"));
        QCOMPARE(fixed.applied.size(), 3);
        QCOMPARE(fixed.applied[0].line, 1);
    }

    void applyFixKeepsToItsColumns_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("endColumn");
        QTest::addColumn<QString>("expected");
        // Columns count from 1 and the end column is the first one not replaced: 3 to 8 covers the
        // five letters of "flase".
        QTest::newRow("middle") << "a,flase,b" << 3 << 8 << "a,X,b";
        QTest::newRow("start") << "flase" << 1 << 6 << "X";
        // Equal columns replace nothing and insert. In "ab", column 3 is just behind the last
        // letter and still valid.
        QTest::newRow("insert at the end") << "ab" << 3 << 3 << "abX";
        // The last valid end column for "ab" is 3, so with 4 the line comes back unchanged and is
        // not cut to fit. The two rows below are refused in the same way.
        QTest::newRow("end past the line") << "ab" << 1 << 4 << "ab";
        QTest::newRow("column 0") << "ab" << 0 << 1 << "ab";
        QTest::newRow("end before start") << "ab" << 2 << 1 << "ab";
    }

    void applyFixKeepsToItsColumns()
    {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(int, endColumn);
        QFETCH(QString, expected);
        QCOMPARE(applyFix(line, Fix{1, column, endColumn, QStringLiteral("X"), QString()}), expected);
    }
};

// Runs with a core application only, so no display is needed. The moc include has to follow
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestFixes)
#include "test_fixes.moc"
