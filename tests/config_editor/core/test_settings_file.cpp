/*
 * Saves and loads settings records on a real disk and checks both the result reported and the
 * bytes left behind. Qt Test runs each private slot as a test; a slot ending in _data fills a
 * table first, and the slot it is named after then runs once per row. Each run that touches the
 * disk makes its own temporary folder, so no test depends on what another left there. Expected
 * bytes come from encodeSettingsRecord(), so the file tests check how a record reaches the disk,
 * while controlCharacters() works on a record in memory and checks how it is decoded.
 */
#include "fault_injection.h"
#include "settings_record.h"
#include "test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kolabrix;
using namespace kolabrix::config;

namespace {

// The values survive a save and a load unchanged, so a test can compare what it loads with a fresh
// sample(). The background list ends in CR LF, and that last line break has to come back too.
GameSettings sample()
{
    GameSettings settings;
    settings[Setting::TxtWidth] = QStringLiteral("800");
    settings[Setting::TxtBackgrounds] = QStringLiteral("a.gif\r\nb.gif\r\n");
    settings[Setting::DirList] = QStringLiteral("/srv/game");
    return settings;
}

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void saveIntoNewFileThenLoad()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("default.kxcf"));
        QVERIFY(saveSettings(path, sample()));
        // The raw bytes show that a new file holds the record and nothing more; loading alone
        // would not notice extra bytes after the fields.
        QCOMPARE(testing::readBytes(path), encodeSettingsRecord(sample()));
        QCOMPARE(loadSettings(path), std::optional<GameSettings>(sample()));
    }

    // The record is written over the start of the file: a longer file keeps its tail, a shorter
    // one grows to the record's length.
    void saveWritesInPlace_data()
    {
        QTest::addColumn<int>("oldSize");
        QTest::addColumn<int>("newSize");
        // A record is 26502 bytes, so of 30000 old bytes the last 30000 - 26502 = 3498 stay.
        QTest::newRow("longer file keeps its tail") << 30000 << 30000;
        QTest::newRow("ten bytes grow to a record") << 10 << 26502;
        QTest::newRow("empty file") << 0 << 26502;
    }

    void saveWritesInPlace()
    {
        QFETCH(int, oldSize);
        QFETCH(int, newSize);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.kxcf"));
        const QByteArray old(oldSize, 'z');
        QVERIFY(testing::writeBytes(path, old));
        QVERIFY(saveSettings(path, sample()));
        const QByteArray bytes = testing::readBytes(path);
        QCOMPARE(bytes.size(), newSize);
        QCOMPARE(bytes.left(26502), encodeSettingsRecord(sample()));
        // For the two short files mid() starts past the end of old and gives an empty array, so
        // here the line checks that nothing follows the record.
        QCOMPARE(bytes.mid(26502), old.mid(26502));
    }

    void loadReadsOnlyTheFields()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("exact.kxcf"));
        // 13251 bytes are the first half of the 26502-byte record and all that loading needs. One
        // byte less is refused, as the "one byte short" row of loadFailures() shows.
        QVERIFY(testing::writeBytes(path, encodeSettingsRecord(sample()).left(13251)));
        QCOMPARE(loadSettings(path), std::optional<GameSettings>(sample()));
    }

    // Each failure reports itself, creates nothing and leaves what is on disk alone.
    void saveFailures_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("directory") << "folder";
        QTest::newRow("missing folder") << "missing/default.kxcf";
        QTest::newRow("path through a file") << "file.txt/default.kxcf";
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("empty name") << "";
    }

    void saveFailures()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QVERIFY(testing::writeBytes(dir.filePath(QStringLiteral("file.txt")), "keep"));
        QVERIFY(kolabrix::testing::makePipe(dir.filePath(QStringLiteral("pipe"))));
        // The empty name is passed as it stands: filePath() would turn it into the temporary
        // folder's own path and the row would only repeat the directory case.
        QVERIFY(!saveSettings(target.isEmpty() ? target : dir.filePath(target), sample()));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
        QVERIFY(!QFileInfo(dir.filePath(QStringLiteral("pipe"))).isFile());
        QCOMPARE(testing::readBytes(dir.filePath(QStringLiteral("file.txt"))), QByteArray("keep"));
        // QDir::System is needed for the pipe to be listed at all. The listing is sorted by name,
        // and comparing all of it also catches a leftover temporary file or a newly made "missing"
        // folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 (QStringList{"file.txt", "folder", "pipe"}));
    }

    // Another process swaps the settings file and a named pipe under their names while saves
    // run in a loop: every save returns at once, writes a whole record or fails, and the pipe
    // stays a pipe.
    void saveNeverWaitsOnASwappedPipe()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("default.kxcf"));
        const QString other = dir.filePath(QStringLiteral("other.kxcf"));
        QVERIFY(saveSettings(path, sample()));
        QVERIFY(kolabrix::testing::makePipe(other));
        testing::NameSwapper swapper(path, other);
        QVERIFY(swapper.started());
        // The result of each save is dropped, since a save that meets the pipe may fail and one
        // that meets the file may succeed.
        const testing::NameSwapper::Runs saves =
            swapper.runWhileSwapping([&] { saveSettings(path, sample()); });
        // Opening a pipe for writing normally blocks until a reader turns up, and here none does;
        // a save that waited would show up in this time.
        QVERIFY2(saves.slowestMs < 1000,
                 qPrintable(QStringLiteral("a save took %1 ms").arg(saves.slowestMs)));
        QVERIFY(saves.count > 0);
        // Which name the regular file ends under depends on how the swaps fell, so it is looked up
        // and the other name is taken for the pipe.
        const QString file = QFileInfo(path).isFile() ? path : other;
        QCOMPARE(testing::readBytes(file), encodeSettingsRecord(sample()));
        struct stat status{};
        // QFileInfo::isFile() can only say that something is not a regular file. stat() tells the
        // exact type, and it does so without opening the pipe.
        QVERIFY(::stat(QFile::encodeName(file == path ? other : path).constData(), &status) == 0);
        QVERIFY(S_ISFIFO(status.st_mode));
    }

    void fullDiskLeavesNoHalfFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.kxcf"));
        {
            // 4096 bytes are fewer than the record's 26502, so the write cannot complete. The
            // inner block ends the limit before the result is checked.
            testing::FileSizeLimit limit(4096);
            QVERIFY(!saveSettings(path, sample()));
        }
        QVERIFY(!QFileInfo::exists(path));
    }

    // A disk that fills half-way through the record leaves the old file exactly as it was.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::newRow("full record") << encodeSettingsRecord(GameSettings());
        // Keeping this file means its length as well: any bytes a broken save had added past the
        // tenth must be gone again.
        QTest::newRow("ten bytes") << QByteArray("0123456789");
        QTest::newRow("longer file") << encodeSettingsRecord(GameSettings()) + QByteArray(500, 't');
    }

    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QByteArray, old);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.kxcf"));
        QVERIFY(testing::writeBytes(path, old));
        {
            testing::FileSizeLimit limit(4096);
            QVERIFY(!saveSettings(path, sample()));
        }
        QCOMPARE(testing::readBytes(path), old);
    }

    // A control character in a field is no record (some other file), but for the line ends of
    // the two list texts; any other Latin-1 character is taken as it stands.
    void controlCharacters_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("taken");
        // Settings travel through the table as plain indexes, and settingAt() turns them back in
        // the test.
        const int width = settingIndex(Setting::TxtWidth);
        const int backgrounds = settingIndex(Setting::TxtBackgrounds);
        const int sounds = settingIndex(Setting::TxtSoundFile);
        QTest::newRow("CR LF in the background list") << backgrounds << QByteArray("a.gif\r\nb.gif") << true;
        QTest::newRow("lone LF in the sound list") << sounds << QByteArray("1 a.au\n2 b.au") << true;
        QTest::newRow("no-break space and accents") << width << QByteArray("\xa0\xe9\xff") << true;
        QTest::newRow("CR in a single-line field") << width << QByteArray("80\r0") << false;
        QTest::newRow("tab in a single-line field") << width << QByteArray("8\t00") << false;
        // The literal is split because "\000" would be read as a single octal escape. The length 4
        // is given because a plain C string would end at the NUL: the bytes are '8', NUL, '0',
        // '0'.
        QTest::newRow("NUL") << width << QByteArray("8\0""00", 4) << false;
        QTest::newRow("escape in a list text") << backgrounds << QByteArray("a\x1b[2J.gif") << false;
        QTest::newRow("DEL") << sounds << QByteArray("1 a\x7f.au") << false;
        QTest::newRow("C1 control") << width << QByteArray("8\x85") << false;
    }

    void controlCharacters()
    {
        QFETCH(int, setting);
        QFETCH(QByteArray, text);
        QFETCH(bool, taken);
        QByteArray record = encodeSettingsRecord(sample());
        // As many bytes are replaced as are put in, so the record keeps its length and the later
        // fields keep their offsets. The text must fit in its field.
        record.replace(fieldOffset(settingAt(setting)), text.size(), text);
        const std::optional<GameSettings> settings = decodeSettingsRecord(record);
        QCOMPARE(bool(settings), taken);
        // Only the start of the field is compared, because the rest still holds what sample() put
        // there: after the 12 bytes of "a.gif\r\nb.gif" its last CR LF follows. The optional may
        // be read only when the record was taken.
        if (taken)
            QCOMPARE((*settings)[settingAt(setting)].left(text.size()), QString::fromLatin1(text));
    }

    void loadFailures_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("missing") << "missing.kxcf";
        QTest::newRow("directory") << "folder";
        QTest::newRow("ten bytes") << "short.kxcf";
        QTest::newRow("one byte short") << "almost.kxcf";
        QTest::newRow("pipe") << "pipe";
    }

    void loadFailures()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QVERIFY(testing::writeBytes(dir.filePath(QStringLiteral("short.kxcf")), "0123456789"));
        // 13250 is one less than the 13251 bytes loading needs, which pins the limit from below.
        QVERIFY(testing::writeBytes(dir.filePath(QStringLiteral("almost.kxcf")),
                                    encodeSettingsRecord(sample()).left(13250)));
        QVERIFY(kolabrix::testing::makePipe(dir.filePath(QStringLiteral("pipe"))));
        QVERIFY(!loadSettings(dir.filePath(target)));
        // Checked in every row: a load must not create the file it fails to find.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing.kxcf"))));
        QCOMPARE(testing::readBytes(dir.filePath(QStringLiteral("short.kxcf"))),
                 QByteArray("0123456789"));
    }
};

// The tests need no window, so this main makes a QCoreApplication and runs without a display. The
// class is declared in a source file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
