#include "level_maker_window.h"

#include "field_text.h"
#include "level_marks.h"
#include "work_keeper.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace kolabrix::level_maker {

namespace {

const QString scenarioPathKey = QStringLiteral("ScenarioPath");

} // namespace

std::array<QLineEdit *, 5> KolabrixLevelMaker::headerFields() const
{
    return {TxtTitle, TxtStartingLives, TxtBonusLives, TxtTypeFile, TxtAuthor};
}

// What a restart would lose: the header fields, the levels text and the scenario path.
void KolabrixLevelMaker::keepWorkSafe()
{
    m_keeper = new WorkKeeper(
        this,
        {QStringLiteral("level-maker"), QStringLiteral("Kolabrix Level Maker"), textLimit::scenarioFile},
        [this] { return work(); }, [this](const WorkFields &work) { restoreWork(work); });
    for (QLineEdit *field : headerFields())
        connect(field, &QLineEdit::textChanged, m_keeper, &WorkKeeper::workChanged);
    connect(TxtLevels, &QPlainTextEdit::textChanged, m_keeper, &WorkKeeper::workChanged);
}

// Copies only: the levels text is the mirror's, shared until the next edit.
WorkFields KolabrixLevelMaker::work() const
{
    WorkFields fields;
    for (const QLineEdit *field : headerFields())
        fields.insert(field->objectName(), field->text());
    fields.insert(TxtLevels->objectName(), fieldRawText(TxtLevels));
    fields.insert(scenarioPathKey, m_scenarioPath);
    return fields;
}

void KolabrixLevelMaker::restoreWork(const WorkFields &work)
{
    for (QLineEdit *field : headerFields())
        field->setText(work.value(field->objectName(), field->text()));
    if (work.contains(TxtLevels->objectName()))
        setFieldText(TxtLevels, work.value(TxtLevels->objectName()));
    if (work.contains(scenarioPathKey)) {
        m_scenarioPath = work.value(scenarioPathKey);
        m_marks->setScenarioPath(m_scenarioPath);
    }
    // Recovered work is unsaved work, also where it equals what was last saved.
    TxtLevels->document()->setModified(true);
    showModified();
}

} // namespace kolabrix::level_maker
