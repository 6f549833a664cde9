/*
 * Checks the text and file helpers of kolabrix: bytes to lines, text with its breaks unified,
 * Latin-1 out and back, path joining, file dialog filters and whole-file writes. Qt Test runs the
 * private slots; where a slot has a partner named with _data, that one fills a table first and the
 * slot then runs once per row, fetching the columns by name. The tests share no state: those that
 * write files make their own temporary folder. The write tests go from plain replacement to
 * failures, where they check the result, the old contents and the folder listing.
 */
#include "fault_injection.h"
#include "file_filter.h"
#include "paths.h"
#include "raw_text.h"
#include "test_files.h"
#include "text_file.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;

class TestTextFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // No bytes give no lines at all, whereas the raw text table below counts an empty text as
        // one line.
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("one line, no break") << QByteArray("abc") << QStringList{"abc"};
        QTest::newRow("CR LF at the end starts no line") << QByteArray("abc\r\n")
                                                         << QStringList{"abc"};
        QTest::newRow("CR LF, CR and LF each end a line")
            << QByteArray("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"};
        // Only CR followed by LF is a pair. Here LF ends "a", CR ends an empty line, and "b" is
        // the third.
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        // Each kind of break is looked for once past the last one found: one far ahead must
        // still end its own line and no other.
        QTest::newRow("a CR after many LF lines")
            << QByteArray("a\nb\nc\rd\r\ne\n") << QStringList{"a", "b", "c", "d", "e"};
        QTest::newRow("an LF after many CR lines")
            << QByteArray("a\rb\rc\nd\r") << QStringList{"a", "b", "c", "d"};
        // A break ends a line instead of separating two, so four breaks give four lines and
        // nothing follows the last one.
        QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx\r\n\r\n")
                                          << QStringList{"", "", "x", ""};
        QTest::newRow("lone CR at the end") << QByteArray("x\r") << QStringList{"x"};
        // Byte 0xA0 is a no-break space in Latin-1; it must survive as a line of its own and not
        // be trimmed as blank.
        QTest::newRow("Latin-1 bytes") << QByteArray("caf\xe9\r\n\xa0") << QStringList{
            QStringLiteral("caf\u00e9"), QStringLiteral("\u00a0")};
        // The explicit length 3 is needed: without it the literal would be read only up to its
        // NUL.
        QTest::newRow("NUL inside a line") << QByteArray("a\0b", 3)
                                           << QStringList{QString::fromLatin1("a\0b", 3)};
    }

    void lineInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(fileLines(bytes), lines);
    }

    // Every break the text document splits at becomes one U+2029, and the lines are counted.
    void rawText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<qsizetype>("lines");
        const QString p(QChar::ParagraphSeparator);
        QTest::newRow("empty") << QString() << QString() << qsizetype(1);
        QTest::newRow("no break") << "L a,b" << "L a,b" << qsizetype(1);
        QTest::newRow("CR LF, CR and LF")
            << "a\r\nb\rc\nd" << "a" + p + "b" + p + "c" + p + "d" << qsizetype(4);
        // The second CR pairs with the LF, the first stands alone. The pieces are "a", "", "b", ""
        // and "c", hence five lines.
        QTest::newRow("LF CR is two, CR CR LF is two")
            << "a\n\rb\r\r\nc" << "a" + p + p + "b" + p + p + "c" << qsizetype(5);
        // Here breaks separate lines, so those at the ends add an empty line before and after "a":
        // two breaks, three lines.
        QTest::newRow("breaks at both ends") << "\r\na\r" << p + "a" + p << qsizetype(3);
        QTest::newRow("raw already, and frame marks")
            << "a" + p + "b\uFDD0c\uFDD1" << "a" + p + "b" + p + "c" + p << qsizetype(4);
        // These units sit right beside the ones converted: tab and U+000B around LF, U+000E after
        // CR, U+2028 and U+202A around U+2029, U+FDCF and U+FDD2 around the frame marks. A range
        // check off by one would show here.
        QTest::newRow("near the break units, no break")
            << QStringLiteral("\t\u000b\u000e\u2028\u202a\uFDCF\uFDD2\uFFFF")
            << QStringLiteral("\t\u000b\u000e\u2028\u202a\uFDCF\uFDD2\uFFFF") << qsizetype(1);
    }

    void rawText()
    {
        QFETCH(QString, text);
        QFETCH(QString, raw);
        QFETCH(qsizetype, lines);
        const QString kept = text;
        QString converted = text;
        QCOMPARE(makeRawText(converted), lines);
        QCOMPARE(converted, raw);
        // Another holder of the text keeps it as it was.
        QCOMPARE(text, kept);
    }

    void latin1Output()
    {
        QCOMPARE(toFileBytes(QStringLiteral("caf\u00e9 \u00ff")), QByteArray("caf\xe9 \xff"));
        // U+1F600 takes two UTF-16 units but must give one question mark, not two.
        QCOMPARE(toFileBytes(QStringLiteral("\u20ac and \U0001F600")), QByteArray("? and ?"));
        // Every byte value, NUL and the break characters included, has to come back unchanged from
        // reading and writing.
        const QByteArray all = [] {
            QByteArray bytes(256, 0);
            for (int i = 0; i < 256; ++i)
                bytes[i] = char(i);
            return bytes;
        }();
        QCOMPARE(toFileBytes(fromFileBytes(all)), all);
    }

    void joinPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::newRow("folder") << "/home/ann/game" << "/home/ann/game/Kolabrix.html";
        QTest::newRow("root") << "/" << "/Kolabrix.html";
        QTest::newRow("trailing slash") << "/srv/" << "/srv/Kolabrix.html";
    }

    void joinPath()
    {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        // The qualifier is required: inside the class the plain name finds this slot, which hides
        // the namespace's function.
        QCOMPARE(kolabrix::joinPath(folder, QStringLiteral("Kolabrix.html")), path);
    }

    void fileFilter_data()
    {
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<QString>("qt");
        // The patterns in the description give way to those of the pair, and "*.*" becomes "*",
        // since Qt would match "*.*" only against names with a dot.
        QTest::newRow("two pairs")
            << "Kolabrix Ball Type Files (*.kxbt)|*.kxbt|All Files (*.*)|*.*"
            << "Kolabrix Ball Type Files (*.kxbt);;All Files (*)";
        QTest::newRow("pattern list") << "Images (*.gif;*.jpg)|*.gif;*.jpg"
                                      << "Images (*.gif *.jpg)";
        QTest::newRow("description without patterns") << "Levels|*.kxl;*.kxlf"
                                                      << "Levels (*.kxl *.kxlf)";
        QTest::newRow("unpaired tail ignored") << "Levels|*.kxl|Odd" << "Levels (*.kxl)";
    }

    void fileFilter()
    {
        QFETCH(QString, pairs);
        QFETCH(QString, qt);
        QCOMPARE(toQtFileFilter(pairs), qt);
    }

    void writeReplacesWholeFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        // The old file is longer than the 5 bytes that follow, so any remainder of it would show
        // in the comparison.
        QVERIFY(testing::writeBytes(path, QByteArray(1000, 'x')));
        QVERIFY(writeWholeFile(path, "new\r\n"));
        QCOMPARE(testing::readBytes(path), QByteArray("new\r\n"));
        QVERIFY(writeWholeFile(path, QByteArray()));
        QCOMPARE(testing::readBytes(path), QByteArray());
    }

    // Every failure reports false and leaves what was on disk exactly as it was.
    void writeFailures_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("missing folder") << "missing/out.txt";
        QTest::newRow("path through a regular file") << "old.txt/out.txt";
        QTest::newRow("directory") << "folder";
        QTest::newRow("empty name") << "";
    }

    void writeFailures()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        QVERIFY(testing::writeBytes(dir.filePath(QStringLiteral("old.txt")), "old"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        // The empty name is passed as it is; joined to the folder it would name the folder itself.
        QVERIFY(!writeWholeFile(target.isEmpty() ? target : dir.filePath(target), "new"));
        QCOMPARE(testing::readBytes(dir.filePath(QStringLiteral("old.txt"))), QByteArray("old"));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
        // The full listing also shows that the missing folder was not created and no temporary
        // file stayed behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"folder", "old.txt"}));
    }

    void deviceIsRefusedUntouched()
    {
        const QFileInfo before(QStringLiteral("/dev/null"));
        QVERIFY(!before.isFile());
        QVERIFY(!writeWholeFile(QStringLiteral("/dev/null"), "x"));
        // A new QFileInfo is needed because the first one may answer from cached data. A write
        // that renamed a new file over the device would make isFile() true here.
        const QFileInfo after(QStringLiteral("/dev/null"));
        QVERIFY(!after.isFile());
        QVERIFY(after.exists());
    }

    // A small file stays in the write buffer until the commit, so the failure shows only there;
    // a big one fails in the write itself.
    void fullDiskKeepsOldFile_data()
    {
        QTest::addColumn<int>("size");
        // Both sizes exceed the 1024 byte limit set in the test, so neither write can succeed.
        QTest::newRow("fails in the last flush") << 2000;
        QTest::newRow("fails while writing") << 100000;
    }

    void fullDiskKeepsOldFile()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        QVERIFY(testing::writeBytes(path, "old contents"));
        {
            // The limit's scope covers just the one write; the old file is made before it and read
            // after it.
            testing::FileSizeLimit limit(1024);
            QVERIFY(!writeWholeFile(path, QByteArray(size, 'x')));
        }
        QCOMPARE(testing::readBytes(path), QByteArray("old contents"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"});
    }
};

QTEST_GUILESS_MAIN(TestTextFiles)
#include "test_text_files.moc"
