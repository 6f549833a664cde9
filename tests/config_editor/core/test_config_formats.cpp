/*
 * Checks the texts and bytes the configuration editor works with: the fixed-width settings record,
 * the applet page, the list files and the names of files and volumes. Settings are encoded into a
 * record of Latin-1 fields filled up with blanks, and decoding trims the blanks and refuses what
 * cannot be such a record. Expected offsets, sizes and texts are written out as literals or kept
 * in fixtures, so a change of format shows up here even when encoding and decoding still agree.
 * Most tests are tables, with a _data function supplying the rows, and no state passes between
 * them.
 */
#include "applet_page.h"
#include "file_choice.h"
#include "game_settings.h"
#include "list_files.h"
#include "paths.h"
#include "settings_record.h"
#include "test_files.h"
#include "text_file.h"
#include "working_directory.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace kolabrix;
using namespace kolabrix::config;

// Test columns carry their values in a QVariant, so both types must be declared before a table
// uses them, and outside any namespace.
Q_DECLARE_METATYPE(kolabrix::config::Setting)
Q_DECLARE_METATYPE(kolabrix::config::GameSettings)

namespace {

// Default settings with just the working directory replaced.
GameSettings withDirectory(const QString &directory)
{
    GameSettings settings;
    settings[Setting::DirList] = directory;
    return settings;
}

// The raw bytes of one field, with the blanks that fill it up, so a test can see the padding and
// the cut exactly.
QByteArray field(const QByteArray &record, Setting setting)
{
    return record.mid(fieldOffset(setting), settingInfo(setting).width);
}

} // namespace

class TestConfigFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Spot checks along the record. Neighbouring rows confirm each other: the sound list at 1751
    // is 5000 wide, so the background list begins at 6751 and the working directory at 11751.
    void recordLayout_data()
    {
        QTest::addColumn<Setting>("setting");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::newRow("width") << Setting::TxtWidth << 0 << 10;
        QTest::newRow("scale background") << Setting::OptBack << 30 << 1;
        QTest::newRow("background file") << Setting::TxtBackgroundFile << 71 << 500;
        QTest::newRow("weapon step before frame rate") << Setting::TxtWeaponStepRate << 611 << 10;
        QTest::newRow("frozen time") << Setting::TxtHarpoonFrozenTime << 641 << 100;
        QTest::newRow("sound list") << Setting::TxtSoundFile << 1751 << 5000;
        QTest::newRow("background list") << Setting::TxtBackgrounds << 6751 << 5000;
        QTest::newRow("working directory") << Setting::DirList << 11751 << 500;
        QTest::newRow("finish image") << Setting::TxtEnd << 13051 << 200;
    }

    void recordLayout()
    {
        QFETCH(Setting, setting);
        QFETCH(int, offset);
        QFETCH(int, width);
        QCOMPARE(fieldOffset(setting), offset);
        QCOMPARE(settingInfo(setting).width, width);
        // The finish image is the last field, so its end is the length of all fields: 13051 + 200
        // = 13251.
        QCOMPARE(fieldOffset(Setting::TxtEnd) + settingInfo(Setting::TxtEnd).width,
                 settingsFieldsLength);
    }

    void page_data()
    {
        QTest::addColumn<QString>("golden");
        QTest::addColumn<GameSettings>("settings");
        QTest::newRow("all defaults") << "page_defaults.html" << GameSettings();
        // Differs from the defaults in one setting, so its golden page shows what the flag alone
        // changes.
        GameSettings no;
        no[Setting::OptBack] = scaleBackgroundFlag(false);
        QTest::newRow("scale background No") << "page_scale_no.html" << no;
        // Values that could break out of an HTML attribute or tag, or be lost in it. The golden
        // page fixes how each one is written.
        GameSettings odd;
        odd[Setting::TxtWidth] = QStringLiteral("100%\" onload=\"x");
        odd[Setting::TxtFactor] = QStringLiteral("1 .5");
        odd[Setting::TxtBackgroundFile] = QStringLiteral("my backs \"1\".kxbf");
        odd[Setting::TxtWeaponFrameRate] = QString();
        odd[Setting::TxtSoundFilename] = QStringLiteral("a>b.kxsf");
        odd[Setting::TxtLevelFile] = QStringLiteral("<script>");
        odd[Setting::TxtAltImages] = QStringLiteral("alt images.kxbf");
        odd[Setting::TxtIntro] = QStringLiteral("caf\u00e9 intro.gif");
        // Settings the page does not carry change nothing in it.
        odd[Setting::TxtSoundFile] = QStringLiteral("SL x.wav\r\n");
        odd[Setting::DirList] = QStringLiteral("/elsewhere");
        QTest::newRow("blanks, quotes, angle brackets, empty, Latin-1")
            << "page_odd_values.html" << odd;
    }

    void page()
    {
        QFETCH(QString, golden);
        QFETCH(GameSettings, settings);
        const QByteArray expected = testing::fixture(QStringLiteral("config_editor/") + golden);
        // An empty fixture would match an empty page, so that is ruled out before the comparison.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(composePage(settings), expected);
    }

    // One '?' per character, also for one beyond the basic plane, so the record's widths hold.
    void charactersOutsideLatin1BecomeQuestionMarks()
    {
        GameSettings settings;
        // The euro sign is one UTF-16 unit and the emoji is two, yet each must become a single
        // question mark.
        settings[Setting::TxtLevelFile] = QStringLiteral("\u20acuro\U0001F600.kxl");
        // Ten emoji are 20 units in the QString but 10 bytes in the record, which just fills the
        // field. Measuring by QString::size() would cut the text or report it as cut.
        settings[Setting::TxtWidth] = QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"
                                                     "\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600");
        QVERIFY(composePage(settings).contains("<param name=Level value=?uro?.kxl>\r\n"));
        const QByteArray record = encodeSettingsRecord(settings);
        // The name takes 9 bytes, so the tenth is the first blank of the padding.
        QCOMPARE(field(record, Setting::TxtLevelFile).left(10), QByteArray("?uro?.kxl "));
        QCOMPARE(field(record, Setting::TxtWidth), QByteArray(10, '?'));
        // The field after the width still holds its default, so the ten question marks did not run
        // over.
        QCOMPARE(field(record, Setting::TxtHeight), QByteArray("480       "));
        QVERIFY(cutSettings(settings).isEmpty());
    }

    void defaultRecord()
    {
        const QByteArray record = encodeSettingsRecord(withDirectory("/home/ann/game"));
        // The directory is a fixed one, so that the record can match the fixture byte for byte.
        QCOMPARE(record.size(), 26502);
        QCOMPARE(record, testing::fixture(QStringLiteral("config_editor/settings_defaults.kxcf")));
        QCOMPARE(record.left(10), QByteArray("640       "));
        QCOMPARE(record.at(30), '1');
        // The name is 16 bytes long and starts at 71, so blanks run from 87 to the field's end at
        // 571, which is 484 of them.
        QCOMPARE(record.mid(71, 16), QByteArray("backgrounds.kxbf"));
        QCOMPARE(record.mid(87, 484), QByteArray(484, ' '));
        // The fields end at 13251 and as many blanks follow as filler, which gives the full size
        // of 26502.
        QCOMPARE(record.mid(13251), QByteArray(13251, ' '));
    }

    void longTextsAreCutAtTheirWidth()
    {
        GameSettings settings;
        // Eleven characters for a field of ten. The height below has exactly ten, which fits and
        // must not be reported as cut.
        settings[Setting::TxtWidth] = QStringLiteral("12345678901");
        QString sounds;
        while (sounds.size() < 4999)
            sounds += QStringLiteral("SL a.wav\r\n");
        // An entry has 10 characters, so the loop stops at 5000. Taking 4999 and adding a line
        // break puts its CR at the last byte of the field and its LF just beyond it.
        sounds = sounds.left(4999) + QStringLiteral("\r\nSL tail.wav");
        settings[Setting::TxtSoundFile] = sounds;
        settings[Setting::TxtHeight] = QStringLiteral("1234567890");

        const QByteArray record = encodeSettingsRecord(settings);
        QCOMPARE(record.size(), 26502);
        QCOMPARE(field(record, Setting::TxtWidth), QByteArray("1234567890"));
        QCOMPARE(field(record, Setting::TxtHeight), QByteArray("1234567890"));
        // The cut falls between the CR and the LF; nothing spills into the next field.
        QCOMPARE(field(record, Setting::TxtSoundFile).right(1), QByteArray("\r"));
        QCOMPARE(field(record, Setting::TxtBackgrounds), QByteArray(5000, ' '));
        // The cut settings are listed in the order of the record, not in the order they were set.
        QCOMPARE(cutSettings(settings), (QList<Setting>{Setting::TxtWidth, Setting::TxtSoundFile}));
        QVERIFY(cutSettings(GameSettings()).isEmpty());

        const std::optional<GameSettings> loaded = decodeSettingsRecord(record);
        QVERIFY(loaded);
        QCOMPARE((*loaded)[Setting::TxtWidth], QStringLiteral("1234567890"));
        // Decoding gives back what fitted, including the lone CR at the end, which does not get
        // the record refused.
        QCOMPARE((*loaded)[Setting::TxtSoundFile], sounds.left(5000));
    }

    // In a single-line setting and in a list text; a control character other than a list
    // text's line break is no saved text, and the record is refused.
    void loadTrimsTrailingBlanksOnly_data()
    {
        // The padding is made of blanks too, so blanks at the end of a value cannot be told from
        // it and are lost. The rows show that nothing else is trimmed.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<bool>("refused");
        QTest::newRow("trailing blanks go") << "abc   " << "abc" << false;
        QTest::newRow("leading blanks stay") << "  abc" << "  abc" << false;
        QTest::newRow("blank only becomes empty") << "   " << "" << false;
        QTest::newRow("line break stays") << "a\r\n" << "a\r\n" << false;
        QTest::newRow("blank before a line break stays") << "a \n" << "a \n" << false;
        QTest::newRow("tab") << "a\t" << "" << true;
        QTest::newRow("trailing control characters") << "a\x01\x7f" << "" << true;
    }

    void loadTrimsTrailingBlanksOnly()
    {
        QFETCH(QString, stored);
        QFETCH(QString, loaded);
        QFETCH(bool, refused);
        // Picks the settings to try: a text with a line break goes into the two list texts,
        // another into two single-line settings, one of them the last field of the record.
        const bool lineBreak = stored.contains(u'\n');
        GameSettings settings;
        for (Setting setting : lineBreak ? QList<Setting>{Setting::TxtSoundFile, Setting::TxtBackgrounds}
                                         : QList<Setting>{Setting::TxtLevelFile, Setting::TxtEnd})
            settings[setting] = stored;
        const std::optional<GameSettings> back = decodeSettingsRecord(encodeSettingsRecord(settings));
        QCOMPARE(!back, refused);
        // A refused record gives no settings, so there is nothing to dereference below.
        if (refused)
            return;
        QCOMPARE((*back)[lineBreak ? Setting::TxtSoundFile : Setting::TxtLevelFile], loaded);
        QCOMPARE((*back)[lineBreak ? Setting::TxtBackgrounds : Setting::TxtEnd], loaded);
    }

    // No text the editor saves holds a NUL byte, so a record with one, anywhere among its
    // fields, is some other file; the filler after the fields is never looked at.
    void recordWithANulByteIsNoRecord()
    {
        const QByteArray record = encodeSettingsRecord(GameSettings());
        // The first byte of the fields, the scale flag in its one-byte field, and the last byte
        // before the filler.
        for (const qsizetype at : {qsizetype(0), qsizetype(30), settingsFieldsLength - 1}) {
            // A fresh copy for each place, so that a refusal is due to that one NUL and not to an
            // earlier one.
            QByteArray broken = record;
            broken[at] = '\0';
            QVERIFY(!decodeSettingsRecord(broken));
        }
        QByteArray filler = record;
        filler[settingsFieldsLength] = '\0';
        QVERIFY(decodeSettingsRecord(filler));
    }

    void roundTripKeepsEverySetting()
    {
        GameSettings settings = withDirectory(QStringLiteral("/srv/games/kolabrix"));
        for (int i = 0; i < settingCount; ++i) {
            const Setting setting = settingAt(i);
            // The index makes the values differ, so two swapped fields would be noticed, and the
            // accented letter checks that Latin-1 survives. Cutting to the field's width keeps the
            // loss out of the round trip. The flag and the directory are set separately.
            if (setting != Setting::OptBack && setting != Setting::DirList)
                settings[setting] = QStringLiteral("v%1\u00e9").arg(i).left(settingInfo(setting).width);
        }
        // The default is Yes, so No shows that the flag is really read back.
        settings[Setting::OptBack] = scaleBackgroundFlag(false);
        // Replaces the value from the loop with a list whose last line break must survive the
        // trimming.
        settings[Setting::TxtBackgrounds] = QStringLiteral("a.gif\r\nimages/b.gif\r\n");
        const std::optional<GameSettings> back = decodeSettingsRecord(encodeSettingsRecord(settings));
        QVERIFY(back);
        QCOMPARE(*back, settings);
    }

    void scaleBackgroundLoadsYesOnlyForOne_data()
    {
        QTest::addColumn<char>("byte");
        QTest::addColumn<bool>("yes");
        QTest::newRow("1") << '1' << true;
        QTest::newRow("0") << '0' << false;
        QTest::newRow("blank") << ' ' << false;
        // An unknown byte counts as No and does not make the record invalid.
        QTest::newRow("other") << 'Y' << false;
    }

    void scaleBackgroundLoadsYesOnlyForOne()
    {
        QFETCH(char, byte);
        QFETCH(bool, yes);
        QByteArray record = encodeSettingsRecord(GameSettings());
        // Written straight into the record at the flag's offset, because scaleBackgroundFlag()
        // takes a bool and cannot be asked for a blank or a letter.
        record[30] = byte;
        QCOMPARE(decodeSettingsRecord(record)->scalesBackground(), yes);
    }

    void shortRecordIsNoRecord()
    {
        const QByteArray record = encodeSettingsRecord(GameSettings());
        // One byte short of the fields is refused, while the fields alone, without any filler, are
        // enough.
        QVERIFY(!decodeSettingsRecord(record.left(13250)));
        QVERIFY(!decodeSettingsRecord(QByteArray(10, ' ')));
        QVERIFY(decodeSettingsRecord(record.left(13251)));
    }

    void listFiles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // A CR LF is added to whatever the text holds, even when it is empty or already ends in
        // one. The second row therefore ends in two line breaks.
        QTest::newRow("empty list gives CR LF") << "" << QByteArray("\r\n");
        QTest::newRow("list ending in CR LF gives an empty last line")
            << "a.gif\r\nimages/b.gif\r\n" << QByteArray("a.gif\r\nimages/b.gif\r\n\r\n");
        QTest::newRow("typed lines unchanged") << "XX odd\r\n\r\nno code"
                                               << QByteArray("XX odd\r\n\r\nno code\r\n");
        QTest::newRow("outside Latin-1") << QStringLiteral("\u0416.gif") << QByteArray("?.gif\r\n");
    }

    void listFiles()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        // The text is first turned into bytes, where a character outside Latin-1 becomes a
        // question mark, and then given its line end.
        QCOMPARE(listFileBytes(toFileBytes(text)), bytes);
    }

    void listFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("file");
        // The extension is added unless the name already ends in exactly that, with upper and
        // lower case told apart. So sounds.txt becomes sounds.txt.kxsf, and an empty name becomes
        // the bare extension.
        QTest::newRow("default keeps its extension") << "backgrounds.kxbf" << ".kxbf"
                                                     << "backgrounds.kxbf";
        QTest::newRow("bare name gets it") << "sounds" << ".kxsf" << "sounds.kxsf";
        QTest::newRow("other extension kept and added") << "sounds.txt" << ".kxsf"
                                                        << "sounds.txt.kxsf";
        QTest::newRow("case counts") << "back.KXBF" << ".kxbf" << "back.KXBF.kxbf";
        QTest::newRow("empty") << "" << ".kxbf" << ".kxbf";
    }

    void listFileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QFETCH(QString, file);
        QCOMPARE(listFileName(name, extension), file);
    }

    void soundEventCodes()
    {
        QStringList codes;
        // Gathers the codes in the order of the captions, so moving, adding or dropping a caption
        // fails the comparison.
        for (const QString &caption : soundEventCaptions())
            codes.append(soundEventCode(caption));
        QCOMPARE(codes, (QStringList{"SL", "BP", "HF", "HT", "CD", "GO", "BF", "NL"}));
        QCOMPARE(soundEntry(QStringLiteral("HT"), QStringLiteral("snd/twang.wav")),
                 QStringLiteral("HT snd/twang.wav\r\n"));
        // Without a file the code and its blank are still written, followed by the line break.
        QCOMPARE(soundEntry(QStringLiteral("SL"), QString()), QStringLiteral("SL \r\n"));
    }

    void relativeNames_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("name");
        QTest::newRow("inside") << "/game" << "/game/images/intro.gif" << "images/intro.gif";
        QTest::newRow("directly in it") << "/game" << "/game/intro.gif" << "intro.gif";
        QTest::newRow("outside") << "/game" << "/Art/x.gif" << "../Art/x.gif";
        // Comparing the paths as plain text would find /game at the start of /gamer.gif. The match
        // must end at a folder boundary.
        QTest::newRow("name sharing the folder's start") << "/game" << "/gamer.gif"
                                                         << "../gamer.gif";
        // The root already ends in its slash. Skipping the folder's length and one more character,
        // as for other folders, would give ntro.gif.
        QTest::newRow("root loses no character") << "/" << "/intro.gif" << "intro.gif";
        QTest::newRow("blanks kept") << "/my game" << "/my game/a b.gif" << "a b.gif";
        QTest::newRow("name starting with a colon") << "/" << "/:x.gif" << ":x.gif";
    }

    void relativeNames()
    {
        QFETCH(QString, directory);
        QFETCH(QString, chosen);
        QFETCH(QString, name);
        QCOMPARE(relativeName(directory, chosen), name);
    }

    // For any clean absolute folder and file, the name is relative and leads from the folder
    // back to the file: the table holds the awkward shapes, the random pairs the rest.
    void relativeNamesLeadBack_data()
    {
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("chosen");
        // Among the shapes are a folder above the chosen path, names that merely share a
        // beginning, and names made of dots or blanks. Three dots are an ordinary name, not a way
        // up.
        const QList<QPair<QString, QString>> table = {
            {"/", "/:x"}, {"/", "/a/b"}, {"/a/b", "/"}, {"/a/b", "/a"}, {"/a", "/a/.x"},
            {"/a", "/a./b"}, {"/a.b", "/a"}, {"/ a", "/ a/ "}, {"/...", "/.../..x"},
            {QStringLiteral("/caf\u00e9"), QStringLiteral("/caf\u00e9/\U0001F600")},
            {"/a/b/c", "/x/y/z"}, {"/ab", "/a/b"}};
        for (const auto &[directory, chosen] : table)
            QTest::addRow("%s to %s", qPrintable(directory), qPrintable(chosen)) << directory << chosen;

        // The fixed seed gives the same pairs on each run, so a failing row can be run again by
        // its name.
        QRandomGenerator random(20261213);
        // No joining of these pieces gives a name of just one or two dots, so cleaning a path does
        // not remove or climb a folder.
        const QStringList pieces = {"a", "b", "..x", ".x", "x.", ":", " ", "ab", "a b",
                                    QStringLiteral("\u00e9"), QStringLiteral("\U0001F600")};
        const auto randomPath = [&] {
            QString path;
            // From 0 to 3 folders deep, with one or two pieces to a name, since the upper bound is
            // left out. Depth 0 gives the root.
            const int depth = random.bounded(4);
            for (int i = 0; i < depth; ++i) {
                path += QLatin1Char('/');
                for (int j = random.bounded(1, 3); j > 0; --j)
                    path += pieces.at(random.bounded(pieces.size()));
            }
            // The path already begins with a slash unless it is empty; cleaning folds the doubled
            // one, and an empty path becomes the root.
            return QDir::cleanPath(QLatin1Char('/') + path);
        };
        for (int i = 0; i < 2000; ++i) {
            const QString directory = randomPath();
            const QString chosen = randomPath();
            // A folder has no file name relative to itself, so equal pairs are left out.
            if (directory != chosen)
                QTest::addRow("random %d", i) << directory << chosen;
        }
    }

    void relativeNamesLeadBack()
    {
        QFETCH(QString, directory);
        QFETCH(QString, chosen);
        const QString name = relativeName(directory, chosen);
        QVERIFY(!name.isEmpty());
        // Not QDir::isAbsolutePath: it takes ":x" for a resource path, while here it is a file.
        QVERIFY(!name.startsWith(QLatin1Char('/')));
        // Checks where the name leads and not how it is spelled. From /ab to /a/b, the name ../a/b
        // joins to /ab/../a/b, which cleans to /a/b.
        QCOMPARE(QDir::cleanPath(joinPath(directory, name)), chosen);
    }

    void directoryTexts()
    {
        // The root keeps its slash, while a slash at the end of another folder is dropped, as the
        // next line shows.
        QCOMPARE(directoryText(QStringLiteral("/")), QStringLiteral("/"));
        QCOMPARE(directoryText(QStringLiteral("/usr/")), QStringLiteral("/usr"));
        QCOMPARE(directoryText(QStringLiteral("/usr/share/..")), QStringLiteral("/usr"));
        QCOMPARE(directoryText(QStringLiteral("//usr//lib")), QStringLiteral("/usr/lib"));
    }

    void volumes()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("hosts"));
        QVERIFY(testing::writeBytes(file, "x"));
        // A volume needs both an ordinary file system type and a root that is an existing folder.
        // The checks below break one condition at a time: sysfs on a good folder, then ext4 on a
        // file and on a missing path.
        QVERIFY(isListedVolume(QStringLiteral("ext4"), dir.path()));
        QVERIFY(!isListedVolume(QStringLiteral("proc"), QStringLiteral("/proc")));
        QVERIFY(!isListedVolume(QStringLiteral("sysfs"), dir.path()));
        QVERIFY(!isListedVolume(QStringLiteral("ext4"), file));
        QVERIFY(!isListedVolume(QStringLiteral("ext4"), dir.filePath(QStringLiteral("gone"))));
        // From here on the volumes of the running machine are asked for, so the checks keep to
        // what holds anywhere: /proc is left out, and the volume of the current folder is in.
        const QStringList listed = listedVolumes();
        QVERIFY(!listed.contains(QStringLiteral("/proc")));
        QVERIFY(listed.contains(volumeRootOf(QDir::currentPath())));
    }
};

// Nothing here shows a window, so a QCoreApplication is enough and the tests run without a
// display.
QTEST_GUILESS_MAIN(TestConfigFormats)
#include "test_config_formats.moc"
