// The settings record over arbitrary bytes and arbitrary setting texts.
// - A record with a control character among its fields (but CR and LF in the two list texts)
//   is refused; any other decodes, keeping each field without its trailing blanks, so encoding
//   what was decoded gives back the first half of the record byte for byte.
// - Encoding setting texts and decoding the record gives back every text as the file holds it:
//   Latin-1, cut to its width, without trailing blanks; the cut settings are reported as cut.
#include "fuzz_check.h"
#include "settings_record.h"
#include "text_file.h"

#include <cstdint>

using namespace kolabrix;
using namespace kolabrix::config;

namespace {

QByteArray withoutTrailingBlanks(QByteArray bytes)
{
    while (bytes.endsWith(' '))
        bytes.chop(1);
    return bytes;
}

bool isControl(uchar byte)
{
    return byte < 0x20 || (byte >= 0x7f && byte < 0xa0);
}

bool isListText(int index)
{
    return settingInfo(settingAt(index)).caption.isEmpty();
}

// Whether the first half of a record holds a character no saved field holds.
bool holdsControl(QByteArrayView record)
{
    qsizetype offset = 0;
    for (int i = 0; i < settingCount; ++i) {
        const int width = settingInfo(settingAt(i)).width;
        for (char c : record.sliced(offset, width)) {
            if (isControl(uchar(c)) && !(isListText(i) && (c == '\r' || c == '\n')))
                return true;
        }
        offset += width;
    }
    return false;
}

// The input cut into 26 texts at each byte 0xFF; byte 0x01 stands for a character outside
// Latin-1, which the file holds as '?'. Control characters are left out (but the line ends of
// the list texts): no field the editor saves holds one.
GameSettings settingsFrom(QByteArrayView bytes)
{
    GameSettings settings;
    const QList<QByteArray> pieces = bytes.toByteArray().split('\xff');
    for (int i = 0; i < settingCount; ++i) {
        QString text = i < pieces.size() ? fromFileBytes(pieces[i]) : QString();
        text.replace(QChar(1), QChar(0x20AC));
        text.removeIf([&](QChar c) {
            return c.unicode() < 256 && isControl(uchar(c.unicode()))
                   && !(isListText(i) && (c == u'\r' || c == u'\n'));
        });
        settings[settingAt(i)] = text;
    }
    return settings;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    if (const std::optional<GameSettings> decoded = decodeSettingsRecord(bytes)) {
        const QByteArray record = encodeSettingsRecord(*decoded);
        check(record.size() == settingsRecordLength);
        check(record.first(settingsFieldsLength) == bytes.first(settingsFieldsLength));
        check(decodeSettingsRecord(record) == decoded);
    } else {
        check(bytes.size() < settingsFieldsLength || holdsControl(bytes));
    }

    const GameSettings settings = settingsFrom(bytes);
    const std::optional<GameSettings> back = decodeSettingsRecord(encodeSettingsRecord(settings));
    check(back.has_value());
    const QList<Setting> cut = cutSettings(settings);
    for (int i = 0; i < settingCount; ++i) {
        const Setting setting = settingAt(i);
        const QByteArray stored = toFileBytes(settings[setting]);
        const int width = settingInfo(setting).width;
        check(toFileBytes((*back)[setting]) == withoutTrailingBlanks(stored.left(width)));
        check(cut.contains(setting) == (stored.size() > width));
    }
    return 0;
}
