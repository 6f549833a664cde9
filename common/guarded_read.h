#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace kolabrix {

// How much each reader takes in. A file over its limit is refused before a byte is read, so a
// file picked by mistake ("All Files") never exhausts memory or freezes a window.
namespace readLimit {
inline constexpr qint64 scenarioFile = 64'000'000;
inline constexpr qint64 ballListFile = 64'000'000;
inline constexpr qint64 ballTypeFile = 64'000'000;
// The background, sound and alternate image lists and the applet page, as the checker reads them.
inline constexpr qint64 listFile = 1024 * 1024;
inline constexpr qint64 pageFile = 1024 * 1024;
// A background or ball picture the level preview draws.
inline constexpr qint64 imageFile = 16 * 1024 * 1024;
// A recovery snapshot: a scenario's levels text at its largest, in UTF-8.
inline constexpr qint64 workSnapshot = 256'000'000;
// No line of any text file the programs read may be longer than this.
inline constexpr qsizetype line = 1024 * 1024;
} // namespace readLimit

// The bytes of a file, or the reason it was refused, in words that finish the sentence
// "The file was not read: ...".
struct FileRead
{
    std::optional<QByteArray> bytes;
    QString reason;

    explicit operator bool() const { return bytes.has_value(); }
};

// The one way the programs read a file. The path is opened once, without blocking and without
// leaking into started processes; the open handle must be a regular file (a link to one is
// fine): a pipe, device or folder is refused at once, also when the name was swapped after an
// earlier look. A file over `limit` bytes is refused before a byte is read; running out of
// memory is a refusal, never a crash.
FileRead readFile(const QString &path, qint64 limit);

// readFile, and then every line (ended by CR LF, CR or LF) must be at most readLimit::line
// characters long; the reason names the first line that is longer.
FileRead readTextFile(const QString &path, qint64 limit);

// At most the first `count` bytes of a regular file of any size, with the same guards.
FileRead readFileStart(const QString &path, qint64 count);

// The 1-based number of the first line longer than `maxLength`, or nothing.
std::optional<qsizetype> firstLineLongerThan(QByteArrayView bytes, qsizetype maxLength);

} // namespace kolabrix
