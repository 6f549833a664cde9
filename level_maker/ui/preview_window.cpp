#include "preview_window.h"

#include "accessibility.h"
#include "finding.h"
#include "images.h"
#include "keyboard.h"
#include "prompter.h"
#include "scenario_rules.h"
#include "text_file.h"
#include "window_placement.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace kolabrix::level_maker {

namespace {

const QString helpText = QStringLiteral(
    "A sketch of what the files say, not the game. It shows the level line that holds the cursor "
    "in the levels text, or the last level line above it, with its balls: the ball lines after "
    "it up to the next level line, the order in which Add Level and Add Ball(s) append them. The "
    "page beside the scenario gives the size, colour and Scale, its background list the "
    "background, and the Type File the ball pictures. Balls and drops above the top stand in "
    "the grey strip over the area.");
const QString pictureFilter = QStringLiteral("PNG Images (*.png)|*.png");
const QString pictureName = QStringLiteral("level-preview.png");
const char *const pictureFormat = "PNG";

// The findings listed under the picture: a level with many broken lines lists this many.
constexpr int mostFindingsListed = 200;
// Where a listed finding is, as a line and column of the levels text (1-based).
constexpr int findingLineRole = Qt::UserRole;
constexpr int findingColumnRole = Qt::UserRole + 1;
// The notes take this many lines, however many there are (more scroll), so that the window
// keeps its height as the cursor moves.
constexpr int notesLines = 3;

// The lines of a text document by number, stepping from the block asked for last when the next
// ask is a neighbour, as a walk up and down from the cursor is.
class BlockSteps
{
public:
    BlockSteps(const QTextBlock &start, int number)
        : m_block(start)
        , m_number(number)
    {
    }

    QString operator()(int number)
    {
        while (m_number < number && m_block.isValid()) {
            m_block = m_block.next();
            ++m_number;
        }
        while (m_number > number && m_block.isValid()) {
            m_block = m_block.previous();
            --m_number;
        }
        return m_block.text();
    }

private:
    QTextBlock m_block;
    int m_number;
};

QString findingText(const check::Finding &finding)
{
    return QStringLiteral("Line %1: %2: %3")
        .arg(finding.line)
        .arg(check::severityName(finding.severity), finding.message);
}

// The picture is encoded in memory first, then written as every other file is: a full disk
// leaves an earlier picture whole and is reported.
bool writePicture(const QString &path, const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, pictureFormat)
           && writeWholeFile(path, bytes);
}

} // namespace

// A dialog-type window: the window manager keeps it in front of the main window, which it may
// overlap on a small screen, and it blocks nothing.
FrmPreview::FrmPreview(QPlainTextEdit *levels, QLineEdit *typeFile,
                       std::function<QString()> scenarioPath, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_levels(levels)
    , m_typeFile(typeFile)
    , m_scenarioPath(std::move(scenarioPath))
    , m_sources(new PreviewSources(this))
{
    setObjectName(QStringLiteral("FrmPreview"));
    setWindowTitle(QStringLiteral("Level Preview"));
    setWindowIcon(programIcon());
    setAttribute(Qt::WA_DeleteOnClose);

    LblHelp = new QLabel(helpText, this);
    LblHelp->setObjectName(QStringLiteral("LblHelp"));
    LblHelp->setWordWrap(true);
    PicPreview = new PreviewPicture(this);
    LblLevel = new QLabel(this);
    LblLevel->setObjectName(QStringLiteral("LblLevel"));
    LblLevel->setWordWrap(true);
    LblLevel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *notesArea = new QScrollArea(this);
    notesArea->setObjectName(QStringLiteral("notesArea"));
    notesArea->setAccessibleName(QStringLiteral("Notes"));
    notesArea->setWidgetResizable(true);
    notesArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    notesArea->setFixedHeight(notesArea->fontMetrics().lineSpacing() * notesLines
                              + 2 * notesArea->frameWidth());
    notesArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    LblNotes = new QLabel;
    LblNotes->setObjectName(QStringLiteral("LblNotes"));
    LblNotes->setWordWrap(true);
    LblNotes->setTextFormat(Qt::PlainText);
    LblNotes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notesArea->setWidget(LblNotes);
    const QString findingsCaptionText = QStringLiteral("&Findings in these lines:");
    auto *findingsCaption = new QLabel(findingsCaptionText, this);
    LstFindings = new QListWidget(this);
    LstFindings->setObjectName(QStringLiteral("LstFindings"));
    // A list view speaks no buddy's caption: it is named after the caption itself.
    LstFindings->setAccessibleName(
        QString(findingsCaptionText).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    LstFindings->setWordWrap(true);
    LstFindings->setMaximumHeight(LstFindings->fontMetrics().lineSpacing() * 5
                                  + 2 * LstFindings->frameWidth());
    LstFindings->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    findingsCaption->setBuddy(LstFindings);

    CmdSavePicture = new QPushButton(QStringLiteral("&Save Picture"), this);
    CmdSavePicture->setObjectName(QStringLiteral("CmdSavePicture"));
    CmdHide = new QPushButton(QStringLiteral("&Hide"), this);
    CmdHide->setObjectName(QStringLiteral("CmdHide"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdSavePicture);
    buttons->addWidget(CmdHide);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblHelp);
    layout->addWidget(PicPreview, 1);
    layout->addWidget(LblLevel);
    layout->addWidget(notesArea);
    layout->addWidget(findingsCaption);
    layout->addWidget(LstFindings);
    layout->addLayout(buttons);

    connect(CmdSavePicture, &QPushButton::clicked, this, &FrmPreview::CmdSavePicture_Click);
    connect(CmdHide, &QPushButton::clicked, this, &QWidget::hide);
    connect(LstFindings, &QListWidget::itemActivated, this, &FrmPreview::LstFindings_Activated);
    putAwayOnEscape(this, CmdHide);
    connect(levels, &QPlainTextEdit::cursorPositionChanged, this, &FrmPreview::schedule);
    connect(levels, &QPlainTextEdit::textChanged, this, &FrmPreview::schedule);
    connect(typeFile, &QLineEdit::textChanged, this, &FrmPreview::schedule);
    connect(m_sources, &PreviewSources::filesChanged, this, &FrmPreview::schedule);

    refresh();
    // Opens with the picture at its own size where the screen has room for it, smaller where
    // not; the picture keeps its proportions at any size.
    resize(sizeHint().boundedTo(roomOnScreen(this)));
    exposeObjectNames(this);
}

void FrmPreview::schedule()
{
    if (m_scheduled || !isVisible())
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &FrmPreview::refresh, Qt::QueuedConnection);
}

void FrmPreview::refresh()
{
    m_scheduled = false;
    if (!m_levels || !m_typeFile)
        return;
    ++m_refreshCount;
    m_sources->use(m_scenarioPath(), m_typeFile->text());
    const QTextBlock cursorBlock = m_levels->textCursor().block();
    const ShownLines lines = shownLinesAt(cursorBlock.blockNumber(),
                                          m_levels->document()->blockCount(),
                                          BlockSteps(cursorBlock, cursorBlock.blockNumber()));
    LevelPreview preview = levelPreview(lines, m_sources->inputs());
    LblLevel->setText(preview.hasLevel
                          ? QStringLiteral("<b>%1</b> (line %2): %3")
                                .arg(preview.name.toHtmlEscaped())
                                .arg(lines.level->index + 1)
                                .arg(preview.progress.toHtmlEscaped())
                          : QString());
    LblNotes->setText(preview.notes.join(QLatin1Char('\n')));
    LblNotes->setVisible(!preview.notes.isEmpty());
    PicPreview->setPreview(std::move(preview), m_sources->imageOf());
    showFindings(lines);
}

void FrmPreview::showFindings(const ShownLines &lines)
{
    LstFindings->clear();
    int listed = 0;
    const auto check = [&](const NumberedLine &line) {
        for (const check::Finding &finding : check::checkScenarioLine(
                 line.text, line.index + 1, m_sources->context(), true)) {
            if (listed == mostFindingsListed)
                return;
            auto *item = new QListWidgetItem(findingText(finding), LstFindings);
            item->setData(findingLineRole, finding.line);
            item->setData(findingColumnRole, finding.column);
            ++listed;
        }
    };
    if (lines.level)
        check(*lines.level);
    for (const NumberedLine &line : lines.following)
        check(line);
    if (listed == 0)
        LstFindings->addItem(lines.level ? QStringLiteral("None") : QString());
}

void FrmPreview::LstFindings_Activated(QListWidgetItem *item)
{
    const QVariant line = item->data(findingLineRole);
    if (!line.isValid() || !m_levels)
        return;
    const QTextBlock block = m_levels->document()->findBlockByNumber(line.toInt() - 1);
    if (!block.isValid())
        return;
    const int column = std::clamp(item->data(findingColumnRole).toInt() - 1, 0, block.length() - 1);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + column);
    m_levels->setTextCursor(cursor);
    m_levels->ensureCursorVisible();
    QWidget *main = m_levels->window();
    main->raise();
    main->activateWindow();
    m_levels->setFocus();
}

void FrmPreview::showEvent(QShowEvent *event)
{
    // Files may have changed while nothing watched them closely enough: read them again.
    m_sources->forget();
    refresh();
    QWidget::showEvent(event);
}

void FrmPreview::CmdSavePicture_Click()
{
    if (m_scheduled)
        refresh();
    const std::optional<QString> path = prompter().chooseFile(
        Prompter::FileDialogStyle::Save, pictureFilter, m_sources->folder(), pictureName);
    if (!path)
        return;
    if (!writePicture(*path, previewImage(PicPreview->preview(), PicPreview->imageOf()))) {
        prompter().message(QStringLiteral("The picture could not be written to ") + *path,
                           QString(), Prompter::Icon::Warning);
        return;
    }
    prompter().message(QStringLiteral("Picture Saved to: ") + *path, QStringLiteral("Saved"),
                       Prompter::Icon::Information);
}

} // namespace kolabrix::level_maker
