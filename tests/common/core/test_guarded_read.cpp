/*
 * Tests reading files under limits: what is refused, with which reason, and that a refusal comes
 * quickly. Each test makes its files in a temporary folder, using sparse files for the sizes that
 * matter, and checks the returned bytes or the reason. The byte limit, the length of a line and
 * the number of lines are each tried at the limit and one past it. Separate tests give the line
 * counting functions bytes directly, with CR LF, CR and LF mixed. One test lowers the process's
 * own memory limit and must put it back before going on.
 */
#include "guarded_read.h"
#include "memcheck.h"
#include "test_files.h"
#include "text_file.h"
#include "thread_cpu_timer.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

using namespace kolabrix;

namespace {

// A file of `size` bytes that takes no room on the disk.
bool makeSparse(const QString &path, qint64 size)
{
    // Growing a newly opened file by resize writes no data, so even 32 GB costs next to nothing.
    // The part never written reads back as zero bytes, which later tests rely on.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

// The process's virtual size in bytes (Linux /proc).
qint64 addressSpaceInUse()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The line gives a number in kB after the tag. The seven characters of "VmSize:" are cut
        // off, the blanks trimmed and the first word taken: 2048 kB becomes 2,097,152 bytes.
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').constFirst().toLongLong() * 1024;
    }
    return 0;
}

} // namespace

class TestGuardedRead : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsRegularFilesAndLinksToThem()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        QVERIFY(testing::writeBytes(path, "abc\r\ndef"));
        const QString link = dir.filePath(QStringLiteral("link.txt"));
        QVERIFY(QFile::link(path, link));
        // A link is judged by what it leads to, so both names must give the same bytes, with the
        // CR LF left as it is.
        for (const QString &name : {path, link}) {
            const FileRead read = readTextFile(name, 100);
            QVERIFY2(read, qPrintable(read.reason));
            QCOMPARE(*read.bytes, QByteArray("abc\r\ndef"));
        }
        const QString empty = dir.filePath(QStringLiteral("empty"));
        QVERIFY(testing::writeBytes(empty, QByteArray()));
        // An empty file fits a limit of 0 and gives an empty array, which is not the same as the
        // missing value of a refused read.
        QCOMPARE(readFile(empty, 0).bytes, std::optional<QByteArray>(QByteArray()));
    }

    // Every refusal returns at once with a reason, whatever waits behind the name.
    void refusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << "it cannot be opened (No such file or directory)";
        QTest::newRow("no name") << "no name" << "no file name was given";
        QTest::newRow("folder") << "folder" << "it is not a regular file";
        // Opening a pipe for reading normally waits until someone opens it for writing. Nobody
        // does here, so a plain open would hang the test.
        QTest::newRow("named pipe, no writer") << "fifo" << "it is not a regular file";
        QTest::newRow("link to a named pipe") << "link to fifo" << "it is not a regular file";
        // The device never reports an end, so reading until the data runs out wouldn't finish. The
        // kind of file has to be settled before the content is read.
        QTest::newRow("link to /dev/zero") << "link to zero" << "it is not a regular file";
        QTest::newRow("sparse file one byte over the limit")
            << "over limit" << "it is larger than 64,000,000 bytes";
        QTest::newRow("32 GB sparse file") << "huge" << "it is larger than 64,000,000 bytes";
        QTest::newRow("a line of 1 MiB + 1")
            << "long line" << "line 3 is longer than 1,048,576 characters";
    }

    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString path = dir.filePath(kind);
        // "missing" has no branch on purpose: its path is simply never created.
        if (kind == QLatin1String("no name"))
            path.clear();
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(kind));
        else if (kind == QLatin1String("fifo"))
            QVERIFY(testing::makePipe(path));
        else if (kind == QLatin1String("link to fifo")) {
            QVERIFY(testing::makePipe(dir.filePath(QStringLiteral("pipe"))));
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("pipe")), path));
        } else if (kind == QLatin1String("link to zero"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else if (kind == QLatin1String("over limit"))
            QVERIFY(makeSparse(path, readLimit::scenarioFile + 1));
        else if (kind == QLatin1String("huge"))
            QVERIFY(makeSparse(path, qint64(32) << 30));
        else if (kind == QLatin1String("long line"))
            QVERIFY(testing::writeBytes(path, "a\r\nb\r\n" + QByteArray(readLimit::line + 1, 'x')
                                                  + "\r\nc"));

        const testing::ThreadCpuTimer timer;
        const FileRead read = readTextFile(path, readLimit::scenarioFile);
        QVERIFY(timer.elapsed() < 1000);
        QVERIFY(!read);
        QCOMPARE(read.reason, reason);
    }

    void limitsAreInclusive()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list"));
        QVERIFY(makeSparse(path, readLimit::listFile));
        QVERIFY(readFile(path, readLimit::listFile));
        // The same file with the limit one byte lower is refused, so the limit itself is the last
        // size allowed.
        QVERIFY(!readFile(path, readLimit::listFile - 1));
        const QString line = dir.filePath(QStringLiteral("line"));
        QVERIFY(testing::writeBytes(line, QByteArray(readLimit::line, 'x') + "\n"));
        // The byte limit is set well clear of this file, leaving the line length as the limit
        // under test. The line break isn't counted in the length.
        QVERIFY(readTextFile(line, readLimit::listFile * 2));
    }

    void firstLongLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::newRow("none") << QByteArray("ab\r\ncd\ref\ngh") << 0;
        QTest::newRow("first") << QByteArray("abcd\r\nx") << 1;
        QTest::newRow("after CR LF, CR and LF") << QByteArray("a\r\nb\rc\ndddd") << 4;
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rdddd") << 3;
        QTest::newRow("exactly the maximum") << QByteArray("ddd\nddd") << 0;
    }

    void firstLongLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        // The maximum is 3 characters, so "ddd" passes and "dddd" is found. Lines count from 1,
        // which leaves 0 free to stand for no long line.
        const std::optional<qsizetype> found = firstLineLongerThan(bytes, 3);
        QCOMPARE(found.value_or(0), qsizetype(line));
    }

    // A text read for one of the programs' texts stops at its line count and line length,
    // at once also for 64 million empty lines, and says which limit the file passes.
    void textLimits_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("scenarioReason"); // empty: read
        QTest::addColumn<QString>("ballTypeReason");
        const QString tooMany = QStringLiteral("it has more than 500,000 lines");
        // One byte below the size limit, so the file isn't refused for its size and the number of
        // lines has to be the reason.
        QTest::newRow("64 million empty lines")
            << QByteArray(readLimit::scenarioFile - 1, '\n') << tooMany << tooMany;
        QTest::newRow("500,000 empty lines")
            << QByteArray(readLimit::scenarioLines, '\n') << QString() << QString();
        QTest::newRow("500,000 empty lines and one without a break")
            << QByteArray(readLimit::scenarioLines, '\n') + "x" << tooMany << tooMany;
        QTest::newRow("500,001 lines ended by CR LF")
            << QByteArrayList(readLimit::scenarioLines + 1, "a").join("\r\n") << tooMany << tooMany;
        QTest::newRow("a line of 64 KiB")
            << "a\r\n" + QByteArray(readLimit::levelsLine, 'x') << QString() << QString();
        // The two kinds of text differ in line length: this line is too long for a scenario file
        // but well within what a ball type file allows.
        QTest::newRow("a line of 64 KiB + 1")
            << "a\r\n" + QByteArray(readLimit::levelsLine + 1, 'x')
            << "line 2 is longer than 65,536 characters" << QString();
        QTest::newRow("a line of 1 MiB + 1")
            << "a\r\n" + QByteArray(readLimit::line + 1, 'x')
            << "line 2 is longer than 65,536 characters"
            << "line 2 is longer than 1,048,576 characters";
    }

    void textLimits()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, scenarioReason);
        QFETCH(QString, ballTypeReason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("text"));
        QVERIFY(testing::writeBytes(path, bytes));
        for (const auto &[limits, reason] : {std::pair(textLimit::scenarioFile, scenarioReason),
                                             std::pair(textLimit::ballTypeFile, ballTypeReason)}) {
            const testing::ThreadCpuTimer timer;
            const FileRead read = readTextFile(path, limits);
            // Memcheck slows the program many times over, so the time would say nothing there. The
            // reasons are still compared.
            if (!testing::runningUnderMemcheck())
                QVERIFY(timer.elapsed() < 1000);
            QCOMPARE(read.reason, reason);
            QCOMPARE(bool(read), reason.isEmpty());
        }
    }

    void lineCount_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("stop");
        QTest::addColumn<int>("count");
        QTest::newRow("nothing") << QByteArray() << 10 << 0;
        QTest::newRow("no break") << QByteArray("a") << 10 << 1;
        QTest::newRow("a break at the end starts no line") << QByteArray("a\r\n") << 10 << 1;
        QTest::newRow("CR LF, CR and LF") << QByteArray("a\r\nb\rc\nd") << 10 << 4;
        QTest::newRow("LF CR is two breaks") << QByteArray("\n\r") << 10 << 2;
        QTest::newRow("empty lines") << QByteArray("\r\n\r\n\n") << 10 << 3;
        QTest::newRow("counted up to the stop") << QByteArray(1000, '\n') << 7 << 7;
    }

    void lineCount()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, stop);
        QFETCH(int, count);
        QCOMPARE(countLines(bytes, stop), qsizetype(count));
        // Below the stop the count is complete and must agree with the function that really splits
        // the lines. At the stop counting has broken off, so the two may differ.
        if (count < stop)
            QCOMPARE(countLines(bytes, stop), splitFileLines(bytes).size());
    }

    // With the address space all but used up, a file within its limit is refused for want of
    // memory instead of ending the program.
    void outOfMemoryIsARefusal()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves more address space than any limit left here");
#endif
        if (testing::runningUnderMemcheck())
            QSKIP("memcheck keeps the program's address space itself");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big"));
        // The file lies exactly at its size limit, so size can't be the reason for the refusal.
        QVERIFY(makeSparse(path, readLimit::scenarioFile));
        rlimit previous{};
        QVERIFY(::getrlimit(RLIMIT_AS, &previous) == 0);
        FileRead read;
        {
            // Restores the limit when the block ends, also when a failing QVERIFY returns early;
            // otherwise the tests after this one would run short of memory. The block closes right
            // after the read, so the comparisons have memory again.
            const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_AS, &previous); });
            rlimit tight = previous;
            // Leaves 16 MiB beyond what is in use: enough for small allocations, but not for the
            // 64,000,000 bytes of the file. Just the soft limit is lowered, since a process
            // without privileges couldn't raise the hard one again.
            tight.rlim_cur = rlim_t(addressSpaceInUse() + 16 * 1024 * 1024);
            QVERIFY(::setrlimit(RLIMIT_AS, &tight) == 0);
            read = readFile(path, readLimit::scenarioFile);
        }
        QVERIFY(!read);
        QCOMPARE(read.reason, QStringLiteral("there is not enough memory to read it"));
        // The same file reads once the limit is back, which shows that memory alone was the cause.
        QVERIFY(readFile(path, readLimit::scenarioFile));
    }

    void startOfAnyRegularFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big"));
        QVERIFY(makeSparse(path, qint64(4) << 30));
        // Here 100 is the number of bytes wanted, not a limit on the file: 4 GiB are no reason to
        // refuse. A pipe still is, as the last check shows.
        const FileRead read = readFileStart(path, 100);
        QVERIFY(read);
        QCOMPARE(*read.bytes, QByteArray(100, '\0'));
        QVERIFY(testing::makePipe(dir.filePath(QStringLiteral("pipe"))));
        QVERIFY(!readFileStart(dir.filePath(QStringLiteral("pipe")), 100));
    }
};

QTEST_GUILESS_MAIN(TestGuardedRead)
#include "test_guarded_read.moc"
