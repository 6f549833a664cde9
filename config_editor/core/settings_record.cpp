#include "settings_record.h"

#include "guarded_read.h"
#include "text_file.h"

#include <QFile>

#include <cstring>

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
    // No text the editor saves holds a NUL byte: a record with one is some other file (a sparse
    // or binary one), and taking it would set every setting to control characters.
    if (bytes.size() < settingsFieldsLength || bytes.first(settingsFieldsLength).contains('\0'))
        return std::nullopt;
    GameSettings settings;
    qsizetype offset = 0;
    for (int i = 0; i < settingCount; ++i) {
        const int width = settingInfo(settingAt(i)).width;
        settings[settingAt(i)] = fromFileBytes(withoutTrailingBlanks(bytes.sliced(offset, width)));
        offset += width;
    }
    return settings;
}

bool saveSettings(const QString &path, const GameSettings &settings)
{
    if (path.isEmpty() || !isWritableTarget(path))
        return false;
    QFile file(path);
    const bool existed = file.exists();
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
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
        file.remove();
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
