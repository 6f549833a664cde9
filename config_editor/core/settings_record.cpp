#include "settings_record.h"

#include "guarded_read.h"
#include "text_file.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace kolabrix::config {

namespace {

constexpr char blank = ' ';

// Fields are mostly filler, so blanks are skipped a cache line's worth at a time.
QByteArrayView withoutTrailingBlanks(QByteArrayView field)
{
    constexpr qsizetype stride = 64;
    static const QByteArray blanks(stride, blank);
    qsizetype size = field.size();
    while (size >= stride && std::memcmp(field.data() + size - stride, blanks.constData(), stride) == 0)
        size -= stride;
    while (size > 0 && field.at(size - 1) == blank)
        --size;
    return field.first(size);
}

// C0, DEL and C1: the Latin-1 control characters. Nearly every byte of a record is printable
// ASCII: that is told by a loop without branches, which the compiler vectorises, and only a field
// with another byte (a letter beyond ASCII, a line end) is looked at byte by byte.
bool holdsControlCharacter(QByteArrayView field, bool lineEndsAllowed)
{
    bool beyondAscii = false;
    for (char c : field)
        beyondAscii |= uchar(uchar(c) - 0x20) > 0x7e - 0x20;
    if (!beyondAscii)
        return false;
    return std::any_of(field.begin(), field.end(), [&](char c) {
        const auto byte = uchar(c);
        if (lineEndsAllowed && (byte == '\r' || byte == '\n'))
            return false;
        return byte < 0x20 || (byte >= 0x7f && byte < 0xa0);
    });
}

} // namespace

qsizetype fieldOffset(Setting setting)
{
    qsizetype offset = 0;
    for (int i = 0; i < settingIndex(setting); ++i)
        offset += settingInfo(settingAt(i)).width;
    return offset;
}

QString defaultSettingsFileName()
{
    return QStringLiteral("default.kxcf");
}

QByteArray encodeSettingsRecord(const GameSettings &settings)
{
    QByteArray record(settingsRecordLength, blank);
    qsizetype offset = 0;
    for (int i = 0; i < settingCount; ++i) {
        const int width = settingInfo(settingAt(i)).width;
        const QByteArray bytes = toFileBytes(settings[settingAt(i)]);
        const qsizetype kept = std::min<qsizetype>(bytes.size(), width);
        record.replace(offset, kept, bytes.constData(), kept);
        offset += width;
    }
    return record;
}

QList<Setting> cutSettings(const GameSettings &settings)
{
    QList<Setting> cut;
    for (int i = 0; i < settingCount; ++i) {
        const Setting setting = settingAt(i);
        if (toFileBytes(settings[setting]).size() > settingInfo(setting).width)
            cut.append(setting);
    }
    return cut;
}

std::optional<GameSettings> decodeSettingsRecord(QByteArrayView bytes)
{
    if (bytes.size() < settingsFieldsLength)
        return std::nullopt;
    GameSettings settings;
    qsizetype offset = 0;
    for (int i = 0; i < settingCount; ++i) {
        const SettingInfo &info = settingInfo(settingAt(i));
        // The blanks that fill a field up are cut first: they are no control characters, and
        // most of a record is made of them.
        const QByteArrayView field = withoutTrailingBlanks(bytes.sliced(offset, info.width));
        // No text the editor saves holds a control character but the line ends of the two list
        // texts (the settings without a caption): a record with one is some other file (a
        // sparse or binary one), and taking it would fill the settings with it.
        if (holdsControlCharacter(field, info.caption.isEmpty()))
            return std::nullopt;
        settings[settingAt(i)] = fromFileBytes(field);
        offset += info.width;
    }
    return settings;
}

bool saveSettings(const QString &path, const GameSettings &settings)
{
    if (path.isEmpty() || !isWritableTarget(path))
        return false;
    // Opened without blocking and kept only as a regular file: a pipe swapped in after the check
    // above would otherwise hold the save in its read forever.
    bool existed = true;
    OpenedFile opened = openRegularFile(path, O_RDWR);
    if (opened.error == ENOENT) {
        existed = false;
        opened = openRegularFile(path, O_RDWR | O_CREAT | O_EXCL);
    }
    QFile file(path);
    if (opened.fd < 0
        || !file.open(opened.fd, QIODevice::ReadWrite | QIODevice::Unbuffered,
                      QFileDevice::AutoCloseHandle)) {
        if (opened.fd >= 0)
            ::close(opened.fd);
        return false;
    }
    // What the record replaces, to put back when the disk fills half-way through: a failed save
    // must not leave a record that is half old, half new.
    const qint64 previousSize = file.size();
    const QByteArray previous = file.read(settingsRecordLength);
    const QByteArray record = encodeSettingsRecord(settings);
    if (file.seek(0) && file.write(record) == record.size()) {
        file.close();
        return file.error() == QFileDevice::NoError;
    }
    if (file.seek(0))
        file.write(previous);
    file.resize(previousSize);
    file.close();
    if (!existed)
        QFile::remove(path);
    return false;
}

std::optional<GameSettings> loadSettings(const QString &path)
{
    const FileRead read = readFileStart(path, settingsFieldsLength);
    if (!read)
        return std::nullopt;
    return decodeSettingsRecord(*read.bytes);
}

} // namespace kolabrix::config
