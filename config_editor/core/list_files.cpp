/*
 * Converts the background and sound lists between list text and file bytes, and builds the lines
 * that the editor appends to them. Writing adds one line break after the text and reading takes
 * one off, so a text survives the round trip.
 */
#include "list_files.h"

#include "guarded_read.h"
#include "newline.h"
#include "text_file.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace kolabrix::config {

QString backgroundListExtension()
{
    return QStringLiteral(".kxbf");
}

QString soundListExtension()
{
    return QStringLiteral(".kxsf");
}

QString listFileName(const QString &name, const QString &extension)
{
    // The comparison is case-sensitive: "a.KXBF" becomes "a.KXBF.kxbf".
    return name.endsWith(extension) ? name : name + extension;
}

QByteArray listFileBytes(QByteArray listTextBytes)
{
    return listTextBytes.append(toFileBytes(newline()));
}

ListFileRead readListFile(const QString &path)
{
    const FileRead read = readTextFile(path, readLimit::listFile);
    if (!read)
        return {std::nullopt, read.reason};
    QByteArrayView bytes = *read.bytes;
    const QByteArray lineBreak = toFileBytes(newline());
    // Only one break goes: a text that itself ends in a break keeps it, and a file without a final
    // break is kept whole.
    if (bytes.endsWith(lineBreak))
        bytes.chop(lineBreak.size());
    return {fromFileBytes(bytes), QString()};
}

bool listFileHasEntries(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    const FileRead read = readFile(path, readLimit::listFile);
    // Failing to read counts as having entries, so a doubtful file is not taken for an empty one.
    if (!read)
        return true;
    return std::any_of(read.bytes->cbegin(), read.bytes->cend(),
                       [](char c) { return c != '\r' && c != '\n'; });
}

QString backgroundEntry(const QString &imageName)
{
    return imageName + newline();
}

const QList<QString> &soundEventCaptions()
{
    static const QList<QString> captions{
        QStringLiteral("<-- Start Level"),     QStringLiteral("<-- Ball Pop"),
        QStringLiteral("<-- Harpoon Fire"),    QStringLiteral("<-- Harpoon Twang"),
        QStringLiteral("<-- Character Death"), QStringLiteral("<-- Game Over"),
        QStringLiteral("<-- Bullet Fire"),     QStringLiteral("<-- Next Level"),
    };
    return captions;
}

QString soundEventCode(const QString &caption)
{
    const QStringList words = caption.split(QLatin1Char(' '));
    QString code;
    // Word 0 is the arrow: "<-- Ball Pop" gives "BP". A new caption needs initials that differ
    // from the others, or two events would share a code.
    for (qsizetype i = 1; i <= 2 && i < words.size(); ++i)
        code += words.at(i).left(1);
    return code;
}

QString soundEntry(const QString &code, const QString &soundName)
{
    return code + QLatin1Char(' ') + soundName + newline();
}

} // namespace kolabrix::config
