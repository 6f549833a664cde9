#pragma once

#include "game_settings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

namespace kolabrix::config {

// The settings file holds one fixed-length record: the 26 settings in record order, each
// left-aligned, blank-filled and cut at its width, followed by filler of the same length.
inline constexpr qsizetype settingsFieldsLength = 13251;
inline constexpr qsizetype settingsRecordLength = 2 * settingsFieldsLength;

qsizetype fieldOffset(Setting setting);

QByteArray encodeSettingsRecord(const GameSettings &settings);

// The settings file the config editor starts with, in its working directory.
QString defaultSettingsFileName();

// The settings whose text is longer than their field, so the record keeps only its start.
QList<Setting> cutSettings(const GameSettings &settings);

// Reads the fields from the first 13,251 bytes; trailing blanks (byte 32 only) are dropped.
// Fewer bytes, or a control character among them (other than CR and LF in the two list texts),
// are no record.
std::optional<GameSettings> decodeSettingsRecord(QByteArrayView bytes);

// Writes the record over the start of the file, which is created when missing and never
// emptied: bytes after the record stay. A target that is not a regular file is refused. When
// the write fails the file is put back as it was (a file this call created is removed). True
// only when the whole record was written.
bool saveSettings(const QString &path, const GameSettings &settings);

// Reads the record from a regular file; nothing when the file is missing, unreadable or too
// short. A missing file is not created.
std::optional<GameSettings> loadSettings(const QString &path);

} // namespace kolabrix::config
