#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QPlainTextEdit;
class QTextDocument;

namespace kolabrix {

// Keeps a copy of a multi-line field's raw text (U+2029 between lines) up to date edit by edit,
// so that reading a long field costs one pass over a string instead of a walk over the
// document's many fragments. Each edit costs the length of the inserted text (plus moving the
// tail of the copy for an edit in the middle).
class FieldMirror : public QObject
{
    Q_OBJECT

public:
    // Becomes a child of `edit`; setFieldText finds it and hands it each whole new text.
    explicit FieldMirror(QPlainTextEdit *edit);

    // Follows `document`, whose raw text (see makeRawText) is `rawText`, which becomes the copy.
    void follow(QTextDocument *document, QString rawText);
    // Ignores the document's changes until the next follow.
    void stopFollowing();
    const QString &rawText() const { return m_raw; }

private:
    void contentsChanged(int position, int removed, int added);
    void resyncWhenLengthDiffers();

    QPointer<QTextDocument> m_document;
    QMetaObject::Connection m_connection;
    QString m_raw;
};

// The mirror of `edit`, when one was installed.
FieldMirror *fieldMirror(const QPlainTextEdit *edit);

} // namespace kolabrix
