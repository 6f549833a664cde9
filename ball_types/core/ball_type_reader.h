#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kolabrix::balltypes {

// One block of a ball type file's body: its tag line ("<simple>" or "<extended>") and the lines
// after it up to the next tag line or the end of the body. Empty lines at a block's end belong
// to no block.
struct BallTypeBlockText
{
    bool extended = false;
    int firstLine = 0;  // the tag's line number in the file, counted from 1 (the header is line 1)
    QStringList lines;  // the lines after the tag
};

// Lines of the body that belong to no block: before the first tag, or empty lines after a block;
// and the lines after the end line, which are no part of the body.
struct StrayText
{
    int firstLine = 0;  // line number in the file, counted from 1
    QStringList lines;
};

// What a ball type file holds: the body text exactly as "Save" took it (lines joined by CR LF),
// and the same body cut into blocks and stray text, in file order.
struct BallTypeFile
{
    QString body;
    QList<BallTypeBlockText> blocks;
    QList<StrayText> stray;
};

// The file's content, or why it is refused (a reason that finishes "The file was not read: ").
struct BallTypeRead
{
    std::optional<BallTypeFile> file;
    QString reason;
};

// The first line must be the header; the body runs to the last line that is exactly "<eof>".
BallTypeRead parseBallTypeFile(QByteArrayView bytes);

// Reads through the guarded read, within textLimit::ballTypeFile.
BallTypeRead readBallTypeFile(const QString &path);

} // namespace kolabrix::balltypes
