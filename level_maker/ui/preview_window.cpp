/*
 * Shows the level around the cursor of the levels text as a picture, a form and a list of
 * findings, and writes edits made here back into that text. Signals from the text, the type file
 * box and the sources lead through schedule() to one queued refresh(), which works out the shown
 * level and selected ball and fills the widgets. Edits go the other way: a handler turns them into
 * line changes, change() applies them to the document, and the document's own signals bring the
 * next refresh. The text is thus the one source of truth, and handlers rely on the line numbers
 * set by the last refresh.
 */
#include "preview_window.h"

#include "accessibility.h"
#include "finding.h"
#include "finding_marks.h"
#include "images.h"
#include "keyboard.h"
#include "level_fields.h"
#include "level_form.h"
#include "level_list_model.h"
#include "level_lines.h"
#include "mark_style.h"
#include "prompter.h"
#include "scenario_rules.h"
#include "text_file.h"
#include "text_line_change.h"
#include "window_placement.h"

#include <QBuffer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace kolabrix::level_maker {

namespace {

// Serves both the folded label and the tooltip of CmdHelp. It names keys bound in the constructor,
// so a changed shortcut has to be changed here as well.
const QString helpText = QStringLiteral(
    "A sketch of what the files say, not the game. It shows the level line that holds the cursor "
    "in the levels text, or the last level line above it, with its balls: the ball lines after "
    "it up to the next level line, the order in which Add Level and Add Ball(s) append them. The "
    "page beside the scenario gives the size, colour and Scale, its background list the "
    "background, and the Type File the ball pictures. Balls and drops above the top stand in "
    "the grey strip over the area. Click a ball to select it, drag it or move it with the arrow "
    "keys (Shift: 10 at a time), Delete removes it, a double-click on the ground adds a ball "
    "with the values of Add Ball(s), Tab goes from ball to ball; Ctrl+wheel, Ctrl++ and Ctrl+- "
    "zoom, Ctrl+0 fits. Every change is an edit of the levels text, undone there with Ctrl+Z.");
const QString pictureFilter = QStringLiteral("PNG Images (*.png)|*.png");
const QString pictureName = QStringLiteral("level-preview.png");
// Passed to the encoder outright, so the bytes are PNG whatever ending the chosen file name has.
const char *const pictureFormat = "PNG";

// The findings listed under the picture: a level with many broken lines lists this many.
constexpr int mostFindingsListed = 200;
// Where a listed finding is, as a line and column of the levels text (1-based, as numbered).
constexpr int findingLineRole = Qt::UserRole;
constexpr int findingColumnRole = Qt::UserRole + 1;
// The notes take this many lines, however many there are (more scroll), so that the window
// keeps its height as the cursor moves.
constexpr int notesLines = 2;
// Form fields of the selected ball are told apart from the level's own in the typing history.
constexpr int ballFieldBase = 1000;

// Zooming out uses the reciprocal, 1 / 1.25 = 0.8, so that one step in and one step out cancel.
constexpr double zoomStep = 1.25;

// The lines of a text document by number, stepping from the block asked for last when the next
// ask is a neighbour, as a walk up and down from the cursor is.
class BlockSteps
{
public:
    // `number` must be the block number of `start`: the steps are counted from it and never
    // checked against the block.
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

// The line number the levels text's margin shows for its 0-based line `index`.
int shownNumber(int index)
{
    // LstFindings_Activated() undoes this by subtracting shownNumber(0); the two have to stay in
    // step.
    return check::firstLevelsLine + index;
}

// Severity and message go in with a single arg() call, so that a "%3" inside the first of them
// isn't taken for a place to fill.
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
    // The && chain stops at the first failure: nothing is written to the path unless the whole
    // picture was encoded.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, pictureFormat)
           && writeWholeFile(path, bytes);
}

QPushButton *button(const QString &caption, const QString &name, QWidget *parent)
{
    auto *pushButton = new QPushButton(caption, parent);
    pushButton->setObjectName(name);
    return pushButton;
}

} // namespace

// A dialog-type window: the window manager keeps it in front of the main window, which it may
// overlap on a small screen, and it blocks nothing.
FrmPreview::FrmPreview(QPlainTextEdit *levels, QLineEdit *typeFile,
                       std::function<QString()> scenarioPath,
                       std::function<QStringList()> newBall, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_levels(levels)
    , m_typeFile(typeFile)
    , m_scenarioPath(std::move(scenarioPath))
    , m_newBall(std::move(newBall))
    , m_sources(new PreviewSources(this))
{
    setObjectName(QStringLiteral("FrmPreview"));
    setWindowTitle(QStringLiteral("Level Preview"));
    setWindowIcon(programIcon());
    // Closing the window destroys it, while CmdHide only hides it and keeps its state. Whoever
    // holds a pointer to it has to reckon with both.
    setAttribute(Qt::WA_DeleteOnClose);

    // Made before levelsPanel(), which hands it to the list view. The callback gives the gravest
    // severity of a line, or nothing when it has no finding, which is not the same as severity 0.
    // It reads the context at each call, so a verdict given earlier is out of date once the
    // sources change; hence the calls of recheck().
    m_list = new LevelListModel(
        [this](int line, QStringView text) -> std::optional<int> {
            const QList<check::Finding> findings = check::checkScenarioLine(
                text, shownNumber(line), m_sources->context(), true);
            std::optional<int> gravest;
            for (const check::Finding &finding : findings)
                gravest = std::max(gravest.value_or(0), int(check::markSeverity(finding.severity)));
            return gravest;
        },
        this);

    // The help stays folded on one button, so that the picture keeps its room on a small screen.
    LblHelp = new QLabel(helpText, this);
    LblHelp->setObjectName(QStringLiteral("LblHelp"));
    LblHelp->setWordWrap(true);
    LblHelp->setVisible(false);
    // The two panels create the list, form, picture and labels that the connections below use, so
    // they are built before any connect().
    QWidget *left = levelsPanel();
    QWidget *right = picturePanel();
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->addWidget(left);
    splitter->addWidget(right);
    // Width gained by enlarging the window goes to the picture; the left side keeps its own.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(true);

    m_splitter = splitter;
    CmdPlayLevel = button(QStringLiteral("&Play Level"), QStringLiteral("CmdPlayLevel"), this);
    CmdPlayLevel->setToolTip(QStringLiteral("F5: this level; Shift+F5: from this level on"));
    CmdSavePicture = button(QStringLiteral("&Save Picture"), QStringLiteral("CmdSavePicture"), this);
    CmdHelp = button(QStringLiteral("H&elp"), QStringLiteral("CmdHelp"), this);
    CmdHelp->setCheckable(true);
    CmdHelp->setToolTip(helpText);
    CmdHide = button(QStringLiteral("&Hide"), QStringLiteral("CmdHide"), this);
    // The commands stand under the list and the form, so that the picture has the window's
    // whole height.
    auto *buttons = new QGridLayout;
    buttons->addWidget(CmdPlayLevel, 0, 0);
    buttons->addWidget(CmdSavePicture, 0, 1);
    buttons->addWidget(CmdHelp, 1, 0);
    buttons->addWidget(CmdHide, 1, 1);
    // Relies on levelsPanel() giving its outer widget a QVBoxLayout; with another kind of layout
    // there this cast would be invalid.
    static_cast<QVBoxLayout *>(left->layout())->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblHelp);
    layout->addWidget(splitter, 1);

    connect(CmdSavePicture, &QPushButton::clicked, this, &FrmPreview::CmdSavePicture_Click);
    connect(CmdHide, &QPushButton::clicked, this, &QWidget::hide);
    connect(CmdHelp, &QPushButton::toggled, LblHelp, &QWidget::setVisible);
    connect(CmdPlayLevel, &QPushButton::clicked, this, [this] { Q_EMIT playLevelRequested(false); });
    connect(CmdMoveUp, &QPushButton::clicked, this, &FrmPreview::CmdMoveUp_Click);
    connect(CmdMoveDown, &QPushButton::clicked, this, &FrmPreview::CmdMoveDown_Click);
    connect(LstFindings, &QListWidget::itemActivated, this, &FrmPreview::LstFindings_Activated);
    // The view gets its selection model from setModel() in levelsPanel(). Setting another model
    // later would bring a new selection model, and this connection would not follow.
    connect(LstLevels->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FrmPreview::levelChosen);
    // The selection isn't set here. Moving the text cursor schedules a refresh, which derives the
    // selected ball from the cursor's line, so picture and text can't disagree about it.
    connect(PicPreview, &PreviewPicture::ballChosen, this, [this](int line) {
        Form->setCurrentWidget(Form->ballPage);
        putCursorOn(line);
    });
    connect(PicPreview, &PreviewPicture::ballsMoved, this, &FrmPreview::ballsMoved);
    connect(PicPreview, &PreviewPicture::handleMoved, this, &FrmPreview::handleMoved);
    connect(PicPreview, &PreviewPicture::ballRemoveAsked, this, &FrmPreview::removeBall);
    connect(PicPreview, &PreviewPicture::ballAddAsked, this, &FrmPreview::addBall);
    connect(PicPreview, &PreviewPicture::pointerMoved, this, &FrmPreview::showPointer);
    connect(PicPreview, &PreviewPicture::ballDragged, this, &FrmPreview::showDrag);
    // refresh() leaves early while the mouse holds the picture, so letting go has to ask for the
    // refresh that was skipped.
    connect(PicPreview, &PreviewPicture::released, this, &FrmPreview::schedule);
    connect(Form, &LevelForm::levelFieldEdited, this, &FrmPreview::levelFieldEdited);
    connect(Form, &LevelForm::ballDropSwitched, this, &FrmPreview::ballDropSwitched);
    connect(Form, &LevelForm::ballFieldEdited, this, &FrmPreview::ballFieldEdited);
    putAwayOnEscape(this, CmdHide);
    // From the list Tab goes to the picture, where it goes on from ball to ball.
    setTabOrder(LstLevels, PicPreview);
    setTabOrder(PicPreview, CmdMoveUp);
    clickOnShortcut(this, QKeySequence(Qt::Key_F5), CmdPlayLevel);
    clickOnShortcut(this, QKeySequence(Qt::Key_F1), CmdHelp);
    clickOnShortcut(this, QKeySequence(Qt::ALT | Qt::Key_Up), CmdMoveUp);
    clickOnShortcut(this, QKeySequence(Qt::ALT | Qt::Key_Down), CmdMoveDown);
    const auto shortcut = [this](const QKeySequence &keys, auto action) {
        auto *made = new QShortcut(keys, this);
        // The keys act only while the focus is within this window, so the same keys keep their own
        // meaning in the main window.
        made->setContext(Qt::WidgetWithChildrenShortcut);
        connect(made, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F5), [this] { Q_EMIT playLevelRequested(true); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { PicPreview->zoomBy(zoomStep); });
    // Where plus is the shifted equals key, this lets Ctrl with that key zoom in without Shift.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { PicPreview->zoomBy(zoomStep); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { PicPreview->zoomBy(1 / zoomStep); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { PicPreview->fitPicture(); });
    // Ctrl+Z and Ctrl+Shift+Z here undo and redo in the levels text, whose history it is.
    shortcut(QKeySequence::Undo, [this] {
        if (m_levels)
            m_levels->undo();
    });
    shortcut(QKeySequence::Redo, [this] {
        if (m_levels)
            m_levels->redo();
    });
    // One keystroke in the text can set off both of these signals; schedule() folds them into a
    // single refresh.
    connect(levels, &QPlainTextEdit::cursorPositionChanged, this, &FrmPreview::schedule);
    connect(levels, &QPlainTextEdit::textChanged, this, &FrmPreview::schedule);
    connect(typeFile, &QLineEdit::textChanged, this, &FrmPreview::schedule);
    // The verdicts in the list rest on the folder's files as much as the picture does, so both are
    // renewed.
    connect(m_sources, &PreviewSources::filesChanged, this, [this] {
        m_list->recheck();
        schedule();
    });

    // Called directly, because schedule() does nothing for a window not yet visible. It comes
    // before the resize, so that the size hint is taken with the picture and form filled.
    refresh();
    // Opens with the picture at its own size where the screen has room for it, smaller where
    // not; the picture keeps its proportions at any size.
    resize(sizeHint().boundedTo(roomOnScreen(this)));
    exposeObjectNames(this);
}

QWidget *FrmPreview::levelsPanel()
{
    // The list, the form and the findings scroll where the screen is too low for them (at twice
    // the scale); the commands under them stay in view.
    auto *outer = new QWidget(this);
    auto *scroller = new QScrollArea(outer);
    scroller->setObjectName(QStringLiteral("levelsArea"));
    scroller->setFrameShape(QFrame::NoFrame);
    // The area itself is no stop for the Tab key; the widgets inside it are.
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent: setWidget() below takes ownership of it.
    auto *panel = new QWidget;
    const QString levelsCaptionText = QStringLiteral("&Levels:");
    auto *levelsCaption = new QLabel(levelsCaptionText, panel);
    LstLevels = new QListView(panel);
    LstLevels->setObjectName(QStringLiteral("LstLevels"));
    // A list view speaks no buddy's caption: it is named after the caption itself.
    LstLevels->setAccessibleName(QStringLiteral("Levels"));
    // Rows of one height: a list of thousands of levels is laid out without looking at them.
    LstLevels->setUniformItemSizes(true);
    LstLevels->setModel(m_list);
    LstLevels->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstLevels->setSelectionMode(QAbstractItemView::SingleSelection);
    levelsCaption->setBuddy(LstLevels);
    CmdMoveUp = button(QStringLiteral("Move &Up"), QStringLiteral("CmdMoveUp"), panel);
    CmdMoveUp->setToolTip(QStringLiteral("Alt+Up: the level line and its ball lines go before the "
                                         "level above"));
    CmdMoveDown = button(QStringLiteral("Move Do&wn"), QStringLiteral("CmdMoveDown"), panel);
    CmdMoveDown->setToolTip(QStringLiteral("Alt+Down: the level line and its ball lines go after "
                                           "the level below"));
    auto *moves = new QHBoxLayout;
    moves->addWidget(CmdMoveUp);
    moves->addWidget(CmdMoveDown);
    moves->addStretch();
    Form = new LevelForm(panel);

    const QString findingsCaptionText = QStringLiteral("&Findings in these lines:");
    auto *findingsCaption = new QLabel(findingsCaptionText, panel);
    LstFindings = new QListWidget(panel);
    LstFindings->setObjectName(QStringLiteral("LstFindings"));
    // The caption without its mnemonic and colon, "Findings in these lines", so that the spoken
    // name follows the visible one.
    LstFindings->setAccessibleName(
        QString(findingsCaptionText).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    LstFindings->setWordWrap(true);
    // Four lines of text and the frame above and below: with a line spacing of 16 and a frame of 1
    // that is 66 pixels.
    LstFindings->setMaximumHeight(LstFindings->fontMetrics().lineSpacing() * 4
                                  + 2 * LstFindings->frameWidth());
    LstFindings->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    findingsCaption->setBuddy(LstFindings);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(levelsCaption);
    layout->addWidget(LstLevels, 1);
    layout->addLayout(moves);
    // Spare height is shared one part to the list and two to the form; the findings keep a fixed
    // height.
    layout->addWidget(Form, 2);
    layout->addWidget(findingsCaption);
    layout->addWidget(LstFindings);
    scroller->setWidget(panel);
    auto *outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    outerLayout->addWidget(scroller, 1);
    return outer;
}

QWidget *FrmPreview::picturePanel()
{
    auto *panel = new QWidget(this);
    PicPreview = new PreviewPicture(panel);
    LblLevel = new QLabel(panel);
    LblLevel->setObjectName(QStringLiteral("LblLevel"));
    LblLevel->setWordWrap(true);
    LblLevel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LblStatus = new QLabel(panel);
    LblStatus->setObjectName(QStringLiteral("LblStatus"));
    // Status and notes are plain text because they can carry text from the files, in which "<b>"
    // has to appear as typed. LblLevel is left to detect rich text, so refresh() escapes what it
    // puts there.
    LblStatus->setTextFormat(Qt::PlainText);
    auto *notesArea = new QScrollArea(panel);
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
    // The area takes ownership of the label, which was made without a parent.
    notesArea->setWidget(LblNotes);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LblLevel);
    layout->addWidget(PicPreview, 1);
    layout->addWidget(LblStatus);
    layout->addWidget(notesArea);
    return panel;
}

// Folds any number of signals into one refresh, run from the event loop once the edit that raised
// them is finished. A hidden window asks for none; showEvent() makes up for what it missed.
void FrmPreview::schedule()
{
    if (m_scheduled || !isVisible())
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &FrmPreview::refresh, Qt::QueuedConnection);
}

void FrmPreview::followDocument()
{
    // Load hands the levels text a whole new document.
    if (m_levels && m_levels->document() != m_document) {
        // The list follows the document, not the editor, so it must be pointed at the new one
        // before its levels are asked for.
        m_document = m_levels->document();
        m_list->follow(m_document);
        // The remembered undo count and revision belong to the old document and could match the
        // new one by chance, which would join two unrelated edits.
        m_lastFormEdit.reset();
    }
}

// Rebuilds everything shown from the text, the cursor and the sources. It is the only place that
// sets the shown level and the selected ball, and it changes no text itself, so it can't set
// itself off.
void FrmPreview::refresh()
{
    // Cleared before the early returns. If it stayed set after one of them, schedule() would never
    // queue another refresh.
    m_scheduled = false;
    if (!m_levels || !m_typeFile)
        return;
    followDocument();
    // The picture is not drawn anew under a drag: its items are what the mouse holds.
    if (PicPreview->pressed())
        return;
    ++m_refreshCount;
    // Goes before the reads of inputs() and context() below, which would otherwise still describe
    // the folder and type file used last time.
    m_sources->use(m_scenarioPath(), m_typeFile->text());
    const QTextBlock cursorBlock = m_levels->textCursor().block();
    const int cursorLine = cursorBlock.blockNumber();
    // The lines are fetched by stepping from the cursor's block, so the cost follows the size of
    // the level rather than that of the document.
    const ShownLines lines = shownLinesAt(cursorLine, m_levels->document()->blockCount(),
                                          BlockSteps(cursorBlock, cursorLine));
    // A copy, since the line numbering is this window's affair and should not alter what the
    // sources keep.
    PreviewInputs inputs = m_sources->inputs();
    inputs.firstLineNumber = shownNumber(0);
    LevelPreview preview = levelPreview(lines, inputs);
    // The label takes this for rich text because of its tags, so name and progress are escaped and
    // a "<" in them shows as itself.
    LblLevel->setText(preview.hasLevel
                          ? QStringLiteral("<b>%1</b> (line %2): %3")
                                .arg(preview.name.toHtmlEscaped())
                                .arg(shownNumber(lines.level->index))
                                .arg(preview.progress.toHtmlEscaped())
                          : QString());
    LblNotes->setText(preview.notes.join(QLatin1Char('\n')));
    // Hides the label alone; the area around it keeps its height, so the picture doesn't jump as
    // notes come and go.
    LblNotes->setVisible(!preview.notes.isEmpty());
    m_shownLevel = lines.level;
    m_selectedBall.reset();
    if (lines.level && cursorLine != lines.level->index && isBallLine(cursorBlock.text()))
        m_selectedBall = cursorLine;
    PicPreview->setPreview(std::move(preview), m_sources->imageOf());
    PicPreview->selectBall(m_selectedBall);
    Form->showLevel(lines.level ? std::optional<QString>(lines.level->text) : std::nullopt);
    Form->showBall(m_selectedBall ? std::optional<QString>(cursorBlock.text()) : std::nullopt);
    Form->mark(m_sources->context());
    describeSelection();
    showLevelList(m_list->levels().levelAt(cursorLine));
    // With three levels, rows 0 to 2, Move Up is enabled on rows 1 and 2 and Move Down on rows 0
    // and 1, where row + 1 is still below 3. These are the limits moveLevel() checks again.
    CmdMoveUp->setEnabled(lines.level && m_list->levels().levelAt(lines.level->index).value_or(0) > 0);
    CmdMoveDown->setEnabled(lines.level
                            && m_list->levels().levelAt(lines.level->index).value_or(0) + 1
                                   < m_list->levels().levelCount());
    showFindings(lines);
}

// Brings the list's row into line with the cursor. The flag keeps levelChosen() from answering:
// without it, a cursor put on a ball line would be thrown back to its level line.
void FrmPreview::showLevelList(std::optional<int> level)
{
    m_syncingList = true;
    const QModelIndex row = level ? m_list->index(*level) : QModelIndex();
    // A row that is already current is left alone, so that a refresh doesn't scroll the list away
    // from where the user has moved it.
    if (LstLevels->currentIndex() != row) {
        LstLevels->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
        if (row.isValid())
            LstLevels->scrollTo(row);
    }
    m_syncingList = false;
}

void FrmPreview::levelChosen(const QModelIndex &index)
{
    if (m_syncingList || !index.isValid() || !m_levels)
        return;
    putCursorOn(m_list->levels().levelLine(index.row()));
}

// Puts the cursor at the start of the line and drops any text selection. A line that no longer
// exists is ignored. The keyboard focus stays where it is.
void FrmPreview::putCursorOn(int line)
{
    if (!m_levels)
        return;
    const QTextBlock block = m_levels->document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    m_levels->setTextCursor(QTextCursor(block));
    m_levels->ensureCursorVisible();
}

void FrmPreview::describeSelection()
{
    if (!m_selectedBall || !m_levels) {
        PicPreview->setAccessibleDescription(
            m_shownLevel ? QStringLiteral("No ball selected") : QString());
        return;
    }
    // Held in a local of its own because the fields are views into it and would dangle if it were
    // a temporary.
    const QString line = lineText(*m_selectedBall);
    const QList<QStringView> fields = splitFields(stripTag(line));
    QStringList values;
    // value() gives an empty text for a field the line doesn't have, so a short ball line is
    // described too.
    for (int i = 0; i < ballFieldCount; ++i)
        values.append(ballFields().at(i).label + QLatin1Char(' ') + fields.value(i).toString());
    PicPreview->setAccessibleDescription(QStringLiteral("Selected ball, line %1: %2")
                                             .arg(shownNumber(*m_selectedBall))
                                             .arg(values.join(QStringLiteral(", "))));
}

// A line outside the document gives an empty text, as does a levels text that is gone.
QString FrmPreview::lineText(int line) const
{
    return m_levels ? m_levels->document()->findBlockByNumber(line).text() : QString();
}

QStringList FrmPreview::lineTexts(int first, int end) const
{
    QStringList texts;
    for (QTextBlock block = m_levels->document()->findBlockByNumber(first);
         block.isValid() && block.blockNumber() < end; block = block.next())
        texts.append(block.text());
    return texts;
}

// Turns the line of the shown level into its row in the level list, which is what moveLevel() and
// addBall() count in.
std::optional<int> FrmPreview::shownLevel() const
{
    if (!m_shownLevel)
        return std::nullopt;
    return m_list->levels().levelAt(m_shownLevel->index);
}

// Every edit made in this window goes through here. `edited` is given only for typing in a form
// field and names that field; without it the edit stands as its own undo step and the cursor moves
// to `cursorLine`.
void FrmPreview::change(const QList<LineChange> &changes, int cursorLine,
                        std::optional<int> edited)
{
    if (!m_levels || changes.isEmpty())
        return;
    QTextDocument *document = m_levels->document();
    // Typing 1, 2, 0 into one field makes three edits that a single undo takes back. They are
    // joined only for the same field and line, and only while undo count and revision are as the
    // last form edit left them: an undo or an edit elsewhere in between starts a new step.
    const bool join = edited && m_lastFormEdit && m_lastFormEdit->field == *edited
                      && m_lastFormEdit->line == cursorLine
                      && m_lastFormEdit->undoSteps == document->availableUndoSteps()
                      && m_lastFormEdit->revision == document->revision();
    applyLineChanges(document, changes, join);
    // Both numbers are read after the change has been applied; read earlier, they would never
    // match at the next keystroke.
    if (edited)
        m_lastFormEdit = FormEdit{cursorLine, *edited, document->availableUndoSteps(),
                                  document->revision()};
    else
        m_lastFormEdit.reset();
    // The form's field keeps the keyboard while its line changes under it.
    if (!edited)
        putCursorOn(cursorLine);
}

// Moving up or down is the same swap of two neighbouring levels, and only the choice of the upper
// one differs. The first level going up gives upper = -1 and the last going down has no level
// below, so both are turned away.
void FrmPreview::moveLevel(bool up)
{
    const std::optional<int> level = shownLevel();
    if (!level || !m_levels)
        return;
    const LevelIndex &index = m_list->levels();
    const int upper = up ? *level - 1 : *level;
    if (upper < 0 || upper + 1 >= index.levelCount())
        return;
    // Everything needed is taken from the index and the text before change() alters them.
    const int first = index.levelLine(upper);
    const int middle = index.levelLine(upper + 1);
    const int end = index.levelEnd(upper + 1);
    const QStringList upperLines = lineTexts(first, middle);
    const QStringList lowerLines = lineTexts(middle, end);
    change({swap(first, upperLines, lowerLines)},
           up ? first : first + int(lowerLines.size()));
}

void FrmPreview::CmdMoveUp_Click()
{
    moveLevel(true);
}

void FrmPreview::CmdMoveDown_Click()
{
    moveLevel(false);
}

// All the moved balls go into one list of changes and are applied together by a single call of
// change().
void FrmPreview::ballsMoved(const QList<BallMove> &moves)
{
    QList<LineChange> changes;
    for (const BallMove &move : moves) {
        if (const std::optional<LineChange> made =
                fieldChange(move.line, lineText(move.line),
                            {{ballXField, QString::number(move.to.x())},
                             {ballYField, QString::number(move.to.y())}}))
            changes.append(*made);
    }
    // With no line to change, the document sends no signal, so a refresh is asked for to draw the
    // balls where the text has them.
    if (changes.isEmpty()) {
        schedule();
        return;
    }
    // The cursor stays with the selected ball, if there is one, so moving others doesn't change
    // the selection.
    change(changes, m_selectedBall.value_or(changes.constFirst().first));
}

void FrmPreview::handleMoved(int field, int x)
{
    if (!m_shownLevel)
        return;
    const int line = m_shownLevel->index;
    // A selected ball keeps the cursor although it is the level line that changes.
    if (const std::optional<LineChange> made =
            fieldChange(line, lineText(line), {{field, QString::number(x)}}))
        change({*made}, m_selectedBall.value_or(line));
}

void FrmPreview::removeBall(int line)
{
    if (!m_shownLevel)
        return;
    // The level line stands above its balls, so its number still holds after the removal. With the
    // cursor there, no ball is selected.
    change({removal(line)}, m_shownLevel->index);
}

void FrmPreview::addBall(QPoint at)
{
    const std::optional<int> level = shownLevel();
    if (!level || !m_newBall)
        return;
    QStringList fields = m_newBall();
    // The supplied values may be fewer than a ball line has fields; filling up with empty ones
    // makes the two indexed writes below valid.
    while (fields.size() < ballFieldCount)
        fields.append(QString());
    fields[ballXField] = QString::number(at.x());
    fields[ballYField] = QString::number(at.y());
    const int end = m_list->levels().levelEnd(*level);
    change({insertion(end, ballLine(fields))}, end);
}

void FrmPreview::levelFieldEdited(int field, const QString &text)
{
    if (!m_shownLevel)
        return;
    const int line = m_shownLevel->index;
    // Naming the field lets change() join the keystrokes typed into it, and leaves the text cursor
    // where it is, perhaps on a ball.
    if (const std::optional<LineChange> made = fieldChange(line, lineText(line), {{field, text}}))
        change({*made}, line, field);
}

void FrmPreview::ballDropSwitched(bool useBallDrop)
{
    if (!m_shownLevel)
        return;
    const int line = m_shownLevel->index;
    // The text is kept in a local because the fields handed on are views into it. The switch names
    // no field, so it makes an undo step of its own and takes the cursor to the level line.
    const QString text = lineText(line);
    if (const std::optional<LineChange> made =
            fieldChange(line, text, ballDropFields(splitFields(stripTag(text)), useBallDrop)))
        change({*made}, line);
}

void FrmPreview::ballFieldEdited(int field, const QString &text)
{
    if (!m_selectedBall)
        return;
    const int line = *m_selectedBall;
    // Field 2 of a ball is remembered as 1002 and can't be mistaken for field 2 of the level.
    if (const std::optional<LineChange> made = fieldChange(line, lineText(line), {{field, text}}))
        change({*made}, line, ballFieldBase + field);
}

void FrmPreview::showPointer(std::optional<QPoint> at)
{
    LblStatus->setText(at ? QStringLiteral("x %1, y %2").arg(at->x()).arg(at->y()) : QString());
}

// Shows the line as it would read if the ball were dropped here. The text itself stays as it is
// during the drag; ballsMoved() writes the result.
void FrmPreview::showDrag(int line, QPoint to)
{
    const std::optional<QString> moved =
        lineWithFields(lineText(line), {{ballXField, QString::number(to.x())},
                                        {ballYField, QString::number(to.y())}});
    if (moved)
        LblStatus->setText(QStringLiteral("Line %1: %2").arg(shownNumber(line)).arg(*moved));
}

void FrmPreview::showFindings(const ShownLines &lines)
{
    LstFindings->clear();
    int listed = 0;
    const auto check = [&](const NumberedLine &line) {
        for (const check::Finding &finding : check::checkScenarioLine(
                 line.text, shownNumber(line.index), m_sources->context(), true)) {
            // Leaves only the check of this line. Later lines are still checked, but add nothing
            // once 200 are listed.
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
    // This row carries no line number, which is how LstFindings_Activated() knows to ignore it. It
    // stays blank when there is no level to check.
    if (listed == 0)
        LstFindings->addItem(lines.level ? QStringLiteral("None") : QString());
}

void FrmPreview::LstFindings_Activated(QListWidgetItem *item)
{
    const QVariant line = item->data(findingLineRole);
    if (!line.isValid() || !m_levels)
        return;
    // The text may have changed since the finding was listed, so the line is looked up anew and
    // may be gone.
    const QTextBlock block =
        m_levels->document()->findBlockByNumber(line.toInt() - shownNumber(0));
    if (!block.isValid())
        return;
    // A block's length counts its closing separator, so length - 1 is the place after the last
    // character. On a line of six characters, column 9 becomes 8 and is held to 6; column 0
    // becomes -1 and is raised to 0.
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
    // On the first showing the picture takes the width it asks for where the window has it, and
    // the list and form what is left, at least their least.
    if (!m_splitPlanned) {
        // Done once, so that a division the user has dragged is kept at later showings.
        m_splitPlanned = true;
        const QList<int> now = m_splitter->sizes();
        const int total = now.value(0) + now.value(1);
        // The picture keeps its proportions: at the height it has, more width is of no use.
        const QSizeF picture = PicPreview->preview().pictureRect().size();
        // For a picture of 800 x 600 in a height of 600, no more than 600 * 800 / 600 = 800 of the
        // hinted width is used. An empty picture has no proportions to divide by, so the hint
        // stands.
        const int pictureWidth =
            picture.isEmpty() ? PicPreview->sizeHint().width()
                              : std::min(PicPreview->sizeHint().width(),
                                         int(PicPreview->height() * picture.width()
                                             / picture.height()));
        // The panel's hint with the picture's share replaced by the width just found, which keeps
        // the panel's other needs. With a total of 1200 and a right side of 800 the left gets 400.
        const int rightWidth = m_splitter->widget(1)->sizeHint().width()
                               - PicPreview->sizeHint().width() + pictureWidth;
        const int left = std::max(m_splitter->widget(0)->minimumSizeHint().width(),
                                  total - rightWidth);
        // Where the total is too small the left side still gets its least width and the picture
        // gives way, down to 0 but never below.
        m_splitter->setSizes({left, std::max(0, total - left)});
    }
    // Files may have changed while nothing watched them closely enough: read them again.
    m_sources->forget();
    m_list->recheck();
    // Also makes up for edits and cursor moves made while the window was hidden, when schedule()
    // let them pass.
    refresh();
    QWidget::showEvent(event);
}

void FrmPreview::CmdSavePicture_Click()
{
    // A refresh still waiting is run now, so that the saved picture matches the text as it stands.
    // The queued one then runs again and finds the same text.
    if (m_scheduled)
        refresh();
    const std::optional<QString> path = prompter().chooseFile(
        Prompter::FileDialogStyle::Save, pictureFilter, m_sources->folder(), pictureName);
    // Without a path the command ends silently; nothing has been written yet.
    if (!path)
        return;
    // Drawn from the preview's data and images rather than copied from the widget on the screen.
    if (!writePicture(*path, previewImage(PicPreview->preview(), PicPreview->imageOf()))) {
        prompter().message(QStringLiteral("The picture could not be written to ") + *path,
                           QString(), Prompter::Icon::Warning);
        return;
    }
    prompter().message(QStringLiteral("Picture Saved to: ") + *path, QStringLiteral("Saved"),
                       Prompter::Icon::Information);
}

} // namespace kolabrix::level_maker
