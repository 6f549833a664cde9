#include "type_window.h"

#include "body_marks.h"
#include "field_text.h"
#include "work_keeper.h"

#include <QPlainTextEdit>

namespace kolabrix::balltypes {

namespace {

const QString documentPathKey = QStringLiteral("DocumentPath");

} // namespace

// What a restart would lose: the body and the file it was opened from or saved to.
void FrmType::keepWorkSafe()
{
    m_keeper = new WorkKeeper(
        this,
        {QStringLiteral("ball-types"), QStringLiteral("Kolabrix Ball Types"), textLimit::ballTypeFile},
        [this] { return work(); }, [this](const WorkFields &work) { restoreWork(work); });
    connect(TxtBody, &QPlainTextEdit::textChanged, m_keeper, &WorkKeeper::workChanged);
}

// Copies only: the body is the mirror's, shared until the next edit.
WorkFields FrmType::work() const
{
    return {{TxtBody->objectName(), fieldRawText(TxtBody)}, {documentPathKey, m_documentPath}};
}

void FrmType::restoreWork(const WorkFields &work)
{
    if (work.contains(TxtBody->objectName()))
        setFieldText(TxtBody, work.value(TxtBody->objectName()));
    if (work.contains(documentPathKey)) {
        m_documentPath = work.value(documentPathKey);
        m_marks->setDocumentPath(m_documentPath);
    }
    // Recovered work is unsaved work, also where it equals what was last saved.
    TxtBody->document()->setModified(true);
    setWindowModified(true);
}

} // namespace kolabrix::balltypes
