#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QPlainTextEdit;

namespace kolabrix {

// A multi-line field holds lines; its text, as the files see it, joins them with CR LF.
QString fieldText(const QPlainTextEdit *edit);

// The field's lines joined by U+2029, as QTextDocument keeps them: the cheapest whole read.
QString fieldRawText(const QPlainTextEdit *edit);

// The same text as file bytes: Latin-1 with CR LF between lines, '?' for any other character,
// between `before` and `after`. Equal to before + toFileBytes(fieldText(edit)) + after, built in
// one buffer.
QByteArray fieldBytes(const QPlainTextEdit *edit, QByteArrayView before = {},
                      QByteArrayView after = {});

// The characters of the field's text that are turned into bytes at a time.
inline constexpr qsizetype fieldBytesPiece = 1024 * 1024;

// Writes the field's bytes as fieldBytes gives them into a file, as writeWholeFile does, a piece
// at a time: no buffer of the whole file is made.
bool writeFieldFile(const QString &path, const QPlainTextEdit *edit, QByteArrayView before = {},
                    QByteArrayView after = {});

// Replaces the whole text in one step, as one unsaved change. CR LF, a lone CR and a lone LF
// each end a line. A field with a FieldMirror keeps `text` itself as its copy, so a caller that
// moves its text in leaves no further copy behind.
void setFieldText(QPlainTextEdit *edit, QString text);

bool isFieldEmpty(const QPlainTextEdit *edit);

// The joining rule: an empty field becomes `text`; otherwise CR LF and `text` go after what it
// holds. Costs the length of `text`, not of the whole field.
void appendJoined(QPlainTextEdit *edit, const QString &text);

} // namespace kolabrix
