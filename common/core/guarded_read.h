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
// A level or ball line is under 1 KiB, and a text widget lays a line out again at every keystroke
// in it: the lines of the files the level maker reads stop at 64 KiB.
inline constexpr qsizetype levelsLine = 64 * 1024;
// A text widget holds some 450 bytes a line beside the text (measured with a QPlainTextEdit),
// so a file of 64 million empty lines, small enough to be read, would need 29 GB once shown.
// The lines a file may bring into one of the programs' texts: about 225 MB of widget each.
inline constexpr qsizetype scenarioLines = 500'000;
inline constexpr qsizetype ballListLines = 500'000;
inline constexpr qsizetype ballTypeLines = 500'000;
} // namespace readLimit

// What a text file that goes into one of the programs' texts may hold.
struct TextLimits
{
    qint64 bytes;
    qsizetype lines;
    qsizetype lineLength;
};

namespace textLimit {
inline constexpr TextLimits scenarioFile{readLimit::scenarioFile, readLimit::scenarioLines,
                                         readLimit::levelsLine};
inline constexpr TextLimits ballListFile{readLimit::ballListFile, readLimit::ballListLines,
                                         readLimit::levelsLine};
inline constexpr TextLimits ballTypeFile{readLimit::ballTypeFile, readLimit::ballTypeLines,
                                         readLimit::line};
} // namespace textLimit

// The bytes of a file, or the reason it was refused, in words that finish the sentence
// "The file was not read: ...".
struct FileRead
{
    std::optional<QByteArray> bytes;
    QString reason;

    explicit operator bool() const { return bytes.has_value(); }
};

// A regular file opened by name, or why not: `fd` is -1 and `reason` says it in the words of
// FileRead, with the open's errno in `error` (0 for a refused kind of file).
struct OpenedFile
{
    int fd = -1;
    int error = 0;
    QString reason;
    qint64 size = 0; // when it was opened
};

// Opens `path` with `flags` (plus O_NONBLOCK and O_CLOEXEC; new files 0666 less the umask) and
// keeps the descriptor only when it is a regular file: a pipe, device or folder is closed again
// at once, also when the name was swapped after an earlier look. The caller closes `fd`.
OpenedFile openRegularFile(const QString &path, int flags);

// The one way the programs read a file. The path is opened once, without blocking and without
// leaking into started processes; the open handle must be a regular file (a link to one is
// fine): a pipe, device or folder is refused at once, also when the name was swapped after an
// earlier look. A file over `limit` bytes is refused before a byte is read; running out of
// memory is a refusal, never a crash.
FileRead readFile(const QString &path, qint64 limit);

// readFile, and then every line (ended by CR LF, CR or LF) must be at most readLimit::line
// characters long; the reason names the first line that is longer.
FileRead readTextFile(const QString &path, qint64 limit);

// readFile, and then the file must have at most `limits.lines` lines, none of them longer than
// `limits.lineLength`; the reason says which limit the file passes. The lines are counted no
// further than one past the limit, so a file of millions of empty lines is refused at once.
FileRead readTextFile(const QString &path, const TextLimits &limits);

// At most the first `count` bytes of a regular file of any size, with the same guards.
FileRead readFileStart(const QString &path, qint64 count);

// The 1-based number of the first line longer than `maxLength`, or nothing.
std::optional<qsizetype> firstLineLongerThan(QByteArrayView bytes, qsizetype maxLength);

// The number of lines of `bytes` as the line input splits them ("a\r\n" is one line, "" none),
// counted no further than `stop`.
qsizetype countLines(QByteArrayView bytes, qsizetype stop);

// The line that tells the user why a file was refused, under the box's own text.
QString notReadNote(const QString &reason);

// The reason for a read that ran out of memory.
QString outOfMemoryReason();

// Thousands separators, the same on every machine: numbers in reasons and refusals.
QString groupedNumber(qint64 number);

} // namespace kolabrix
