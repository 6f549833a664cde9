#include "fault_injection.h"
#include "settings_record.h"
#include "test_files.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kolabrix;
using namespace kolabrix::config;

namespace {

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
        QCOMPARE(testing::readBytes(path), encodeSettingsRecord(sample()));
        QCOMPARE(loadSettings(path), std::optional<GameSettings>(sample()));
    }

    // The record is written over the start of the file: a longer file keeps its tail, a shorter
    // one grows to the record's length.
    void saveWritesInPlace_data()
    {
        QTest::addColumn<int>("oldSize");
        QTest::addColumn<int>("newSize");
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
        QCOMPARE(bytes.mid(26502), old.mid(26502));
    }

    void loadReadsOnlyTheFields()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("exact.kxcf"));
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
        QVERIFY(!saveSettings(target.isEmpty() ? target : dir.filePath(target), sample()));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
        QVERIFY(!QFileInfo(dir.filePath(QStringLiteral("pipe"))).isFile());
        QCOMPARE(testing::readBytes(dir.filePath(QStringLiteral("file.txt"))), QByteArray("keep"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 (QStringList{"file.txt", "folder", "pipe"}));
    }

    void fullDiskLeavesNoHalfFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("new.kxcf"));
        {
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
        QVERIFY(testing::writeBytes(dir.filePath(QStringLiteral("almost.kxcf")),
                                    encodeSettingsRecord(sample()).left(13250)));
        QVERIFY(kolabrix::testing::makePipe(dir.filePath(QStringLiteral("pipe"))));
        QVERIFY(!loadSettings(dir.filePath(target)));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing.kxcf"))));
        QCOMPARE(testing::readBytes(dir.filePath(QStringLiteral("short.kxcf"))),
                 QByteArray("0123456789"));
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
