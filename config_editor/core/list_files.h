#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace kolabrix::config {

// The background list (".kxbf", one image a line) and the sound list (".kxsf", one event code,
// a blank and a sound file a line) are their list texts followed by one line break.
QString backgroundListExtension();
QString soundListExtension();

// The list file's name: the name field's text, with the extension added only when the text does
// not already end in it, so the file written is the file the page names.
QString listFileName(const QString &name, const QString &extension);

// The file's bytes from the list text's bytes (Latin-1, CR LF between lines).
QByteArray listFileBytes(QByteArray listTextBytes);

// A list file read back into its list text: the file's text less the one line break the writer
// puts after it, or why not, in words that finish "The file was not read: ".
struct ListFileRead
{
    std::optional<QString> text;
    QString reason;
};
ListFileRead readListFile(const QString &path);

// Whether the list file at `path` lists anything, so that an empty list written over it would
// lose its lines: it holds more than line breaks, or is too big or unreadable to tell. Nothing
// at `path`, or something that is no regular file, lists nothing.
bool listFileHasEntries(const QString &path);

// What "Add File" appends to the background list text: the name and a line break.
QString backgroundEntry(const QString &imageName);

// The sound event buttons' captions, top to bottom.
const QList<QString> &soundEventCaptions();

// The event code of a caption: the first characters of its second and third words.
QString soundEventCode(const QString &caption);

// What an event button appends to the sound list text: code, blank, sound file, line break.
QString soundEntry(const QString &code, const QString &soundName);

} // namespace kolabrix::config
