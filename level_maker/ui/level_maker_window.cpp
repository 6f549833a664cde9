/*
 * Runs the main window in which a scenario is written: five header fields, the levels text and the
 * commands on them. Loading goes through readLevelsFile, which fills the fields, and Build writes
 * them to m_scenarioPath. Unsaved work is tracked in two halves, m_headerChanged and the text
 * document's own modified state, which showModified joins into the window's modified flag; Load
 * and Exit ask before going on when it is set. The Add Level, Add Ball and preview windows are
 * made on first use and work on the same levels text.
 */
#include "level_maker_window.h"

#include "about_window.h"
#include "accessibility.h"
#include "exit_confirmation.h"
#include "field_mirror.h"
#include "field_rows.h"
#include "field_text.h"
#include "fonts.h"
#include "images.h"
#include "keyboard.h"
#include "level_fields.h"
#include "level_lookup.h"
#include "level_marks.h"
#include "level_player.h"
#include "messages.h"
#include "newline.h"
#include "numbered_text_edit.h"
#include "paths.h"
#include "prompter.h"
#include "scenario_rules.h"
#include "text_file.h"
#include "window_placement.h"
#include "window_scroll.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTextDocument>
#include <QVBoxLayout>


namespace kolabrix::level_maker {

namespace {

QPushButton *button(const QString &caption, const QString &name, QWidget *parent)
{
    auto *pushButton = new QPushButton(caption, parent);
    pushButton->setObjectName(name);
    return pushButton;
}

void report(const QString &text, const QString &title = QString())
{
    prompter().message(text, title, Prompter::Icon::None);
}

} // namespace

// Called while the constructor's initializer list is still running, so it must not read any member
// of the window.
AboutTexts KolabrixLevelMaker::aboutTexts()
{
    return {QStringLiteral("FrmAboutLevel"), QStringLiteral("Kolabrix Level Maker"),
            QStringLiteral("1.3 - For Kolabrix 1.5.x"), QStringLiteral("29 June 2001"), 375};
}

// The order of the steps counts. The two frames make the fields and buttons that the connections
// use, the saved header is taken before its fields are connected, and the marks are made before
// any window that asks them to mark its fields.
KolabrixLevelMaker::KolabrixLevelMaker(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_about(new AboutBox(aboutTexts(), this))
    , m_comFile(Prompter::FileDialogStyle::Pick, scenarioFileFilter(),
                QStringLiteral("Choose Scenario File"))
    , m_scenarioPath(defaultScenarioPath())
{
    setObjectName(QStringLiteral("KolabrixLevelMaker"));
    setWindowIcon(programIcon());
    // A plain widget paints no ground of its own, so the grey needs both the palette and the
    // automatic fill.
    QPalette ground = palette();
    ground.setColor(QPalette::Window, lightGrey());
    setPalette(ground);
    setAutoFillBackground(true);

    auto *banner = new QLabel(this);
    banner->setPixmap(bannerImage());
    banner->setAlignment(Qt::AlignCenter);
    banner->setAccessibleName(QStringLiteral("Kolabrix Level Maker"));

    // Made top to bottom, the order Tab visits them: the fields first, the commands last.
    QWidget *options = scenarioOptions();
    QWidget *levels = levelsFrame();
    CmdAbout = button(QStringLiteral("&About"), QStringLiteral("CmdAbout"), this);
    CmdLoad = button(QStringLiteral("L&oad"), QStringLiteral("CmdLoad"), this);
    CmdChooseFile = button(QStringLiteral("&Choose File"), QStringLiteral("CmdChooseFile"), this);
    CmdBuild = button(QStringLiteral("B&uild"), QStringLiteral("CmdBuild"), this);
    CmdExit = button(QStringLiteral("E&xit"), QStringLiteral("CmdExit"), this);
    auto *bottomRow = new QHBoxLayout;
    for (QPushButton *command : {CmdAbout, CmdLoad, CmdChooseFile, CmdBuild, CmdExit})
        bottomRow->addWidget(command);

    auto *layout = new QVBoxLayout(scrollingContent(this));
    layout->addWidget(banner);
    layout->addWidget(options);
    layout->addWidget(levels, 1);
    keepInView(this, bottomRow);

    connect(CmdAddBall, &QPushButton::clicked, this, &KolabrixLevelMaker::CmdAddBall_Click);
    connect(CmdAddLevel, &QPushButton::clicked, this, &KolabrixLevelMaker::CmdAddLevel_Click);
    connect(CmdEditLevel, &QPushButton::clicked, this, &KolabrixLevelMaker::CmdEditLevel_Click);
    connect(CmdPreview, &QPushButton::clicked, this, &KolabrixLevelMaker::CmdPreview_Click);
    m_player = new LevelPlayer(this);
    // The lambda fixes onward to false; connected directly, the checked flag of clicked would be
    // taken for it.
    connect(CmdPlayLevel, &QPushButton::clicked, this, [this] { playLevel(false); });
    connect(CmdAbout, &QPushButton::clicked, this, &KolabrixLevelMaker::CmdAbout_Click);
    connect(CmdLoad, &QPushButton::clicked, this, &KolabrixLevelMaker::CmdLoad_Click);
    connect(CmdChooseFile, &QPushButton::clicked, this,
            &KolabrixLevelMaker::CmdChooseFile_Click);
    connect(CmdBuild, &QPushButton::clicked, this, &KolabrixLevelMaker::CmdBuild_Click);
    connect(CmdExit, &QPushButton::clicked, this, &KolabrixLevelMaker::CmdExit_Click);
    // Unsaved work: the five short header fields are compared with their saved texts; the levels
    // text keeps its own modified state, which a whole text set at once (setFieldText) sets too.
    m_savedHeader = header();
    // Connected once the default texts stand as the saved ones, so a fresh header counts as
    // unchanged until one of its texts differs.
    for (QLineEdit *field : headerFields())
        connect(field, &QLineEdit::textChanged, this, &KolabrixLevelMaker::headerEdited);
    // Sent when the document's state flips, not at each keystroke; the header fields have
    // headerEdited for the same job.
    connect(TxtLevels, &QPlainTextEdit::modificationChanged, this,
            &KolabrixLevelMaker::showModified);
    // The three fields and the path go to the marks along with the text; a later change of path
    // has to be passed on by setScenarioPath.
    m_marks = new LevelMarks(TxtLevels, {TxtTypeFile, TxtStartingLives, TxtBonusLives},
                             m_scenarioPath, this);
    keepWorkSafe();
    setWindowTitle(documentTitle(m_scenarioPath, aboutTexts().program));

    clickOnShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_S), CmdBuild);
    clickOnShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_Q), CmdExit);
    clickOnShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_P), CmdPreview);
    clickOnShortcut(this, QKeySequence(Qt::Key_F5), CmdPlayLevel);
    // Playing onward has no button to click, so this key gets a shortcut of its own.
    auto *playOnward = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F5), this);
    connect(playOnward, &QShortcut::activated, this, [this] { playLevel(true); });

    // Opens at the documented size, or what its content needs with larger text, where the levels
    // text gets at least a few lines; on a screen lower than that, the screen's height, with the
    // controls scrolling. The user may make it larger: the levels text takes all it gains, so
    // that more of its long lines show.
    TxtLevels->setMinimumHeight(TxtLevels->fontMetrics().lineSpacing() * 6);
    // Comes after the minimum height of the levels text, so that those six lines count in what the
    // content needs.
    fitToContent(this, QSize(483, 615));
    TxtTitle->setFocus();
    exposeObjectNames(this);
}

// Builds the header fields in grid rows: the title in row 0, starting lives in 1, bonus lives in 2
// with its help in 3, the type file in 4 and the author in 5. The FieldRows object is a local
// helper; the widgets and the grid belong to the frame and outlive it.
QWidget *KolabrixLevelMaker::scenarioOptions()
{
    auto *frame = new QGroupBox(QStringLiteral("Scenario Options"), this);
    FieldRows rows(frame, FieldRows::MarkRoom::BesideDefaults);
    TxtTitle = rows.add(headerField(HeaderField::Title), QStringLiteral("TxtTitle"));
    TxtStartingLives = rows.add(headerField(HeaderField::StartingLives),
                                QStringLiteral("TxtStartingLives"));
    TxtBonusLives = rows.addWide(headerField(HeaderField::BonusLives),
                                 QStringLiteral("TxtBonusLives"));
    TxtTypeFile = rows.add(headerField(HeaderField::TypeFile), QStringLiteral("TxtTypeFile"));
    TxtAuthor = rows.add(headerField(HeaderField::Author), QStringLiteral("TxtAuthor"));
    return frame;
}

QWidget *KolabrixLevelMaker::levelsFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("Levels"), this);
    auto *levels = new NumberedTextEdit(frame);
    // Numbered as in the scenario file, whose header lines come first.
    levels->setFirstLineNumber(check::firstLevelsLine);
    // The member takes the plain text edit type, so the call for the first line number above has
    // to go through the local pointer.
    TxtLevels = levels;
    TxtLevels->setObjectName(QStringLiteral("TxtLevels"));
    TxtLevels->setAccessibleName(QStringLiteral("Levels"));
    // A tab character is nothing a scenario file wants: Tab moves on to the next control.
    TxtLevels->setTabChangesFocus(true);
    // Gives the text in one piece with its lines joined by the paragraph separator. Edit Level,
    // Build and Play Level read it through fieldRawText.
    new FieldMirror(TxtLevels);
    // Without wrapping, one line of the text stays one row on screen, and a long level line is
    // reached by scrolling sideways.
    TxtLevels->setLineWrapMode(QPlainTextEdit::NoWrap);
    TxtLevels->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtLevels->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    CmdAddBall = button(QStringLiteral("Add &Ball(s)"), QStringLiteral("CmdAddBall"), frame);
    CmdAddLevel = button(QStringLiteral("Add &Level"), QStringLiteral("CmdAddLevel"), frame);
    CmdEditLevel = button(QStringLiteral("&Edit Level"), QStringLiteral("CmdEditLevel"), frame);
    CmdPreview = button(QStringLiteral("&Preview"), QStringLiteral("CmdPreview"), frame);
    CmdPlayLevel = button(QStringLiteral("Pla&y Level"), QStringLiteral("CmdPlayLevel"), frame);
    CmdPlayLevel->setToolTip(QStringLiteral("Plays the level at the cursor (F5); Shift+F5 plays "
                                            "from it to the end"));
    auto *commands = new QVBoxLayout;
    commands->addWidget(CmdAddBall);
    commands->addWidget(CmdAddLevel);
    commands->addWidget(CmdEditLevel);
    commands->addWidget(CmdPreview);
    commands->addWidget(CmdPlayLevel);
    commands->addStretch();

    auto *layout = new QHBoxLayout(frame);
    layout->addWidget(TxtLevels, 1);
    layout->addLayout(commands);
    return frame;
}

// Makes the window at the first call and returns the same one afterwards. fillLevelFields calls
// this too, so the window can exist and hold values before the user has opened it. It needs
// TxtLevels and m_marks, so it cannot be called before the constructor has made them.
FrmAddLevel *KolabrixLevelMaker::addLevelWindow()
{
    if (!m_addLevel) {
        m_addLevel = new FrmAddLevel(TxtLevels, this);
        m_marks->markLevelFields(m_addLevel);
    }
    return m_addLevel;
}

FrmAddBall *KolabrixLevelMaker::addBallWindow()
{
    // Besides the Add Ball button, the preview's callback for the ball texts comes through here,
    // so the window may be made without being shown.
    if (!m_addBall) {
        m_addBall = new FrmAddBall(TxtLevels, this);
        m_marks->markBallFields(m_addBall);
    }
    return m_addBall;
}

FrmPreview *KolabrixLevelMaker::previewWindow()
{
    if (!m_preview) {
        // The path and the ball texts are passed as functions, not values, so that the preview
        // gets the current ones at each call. With a copy of the path it would go on using the old
        // file after Choose File.
        m_preview = new FrmPreview(
            TxtLevels, TxtTypeFile, [this] { return m_scenarioPath; },
            [this] { return addBallWindow()->fieldTexts(); }, this);
        // The editor keeps the text's cursor on the level it shows, so the level at the cursor
        // is the one played.
        connect(m_preview, &FrmPreview::playLevelRequested, this, &KolabrixLevelMaker::playLevel);
        // Placed when it is made, so opening it again does not move a window the user has put
        // elsewhere.
        placeBeside(m_preview, this);
    }
    return m_preview;
}

ScenarioHeader KolabrixLevelMaker::header() const
{
    // The order is that of the members of ScenarioHeader, not that of the window, where the title
    // comes first. All five are texts, so two of them swapped would still compile and end up in
    // each other's place.
    return {TxtTypeFile->text(), TxtAuthor->text(), TxtTitle->text(), TxtStartingLives->text(),
            TxtBonusLives->text()};
}

// Each setText that changes a text runs headerEdited against the old saved header, so the window
// may turn modified on the way. A caller that loads a saved file has to call markSaved afterwards.
void KolabrixLevelMaker::setHeader(const ScenarioHeader &header)
{
    TxtTypeFile->setText(header.typeFile);
    TxtAuthor->setText(header.author);
    TxtTitle->setText(header.title);
    TxtStartingLives->setText(header.startingLives);
    TxtBonusLives->setText(header.bonusLives);
}

// Makes the present content the saved state, after a load or a successful build.
void KolabrixLevelMaker::markSaved()
{
    m_savedHeader = header();
    m_headerChanged = false;
    TxtLevels->document()->setModified(false);
    // Called directly because setModified(false) sends no signal when the text was unmodified
    // already, as after a change to the header alone.
    showModified();
}

// Compares with the saved texts instead of noting that something was typed, so undoing a change by
// hand clears the mark: starting lives of 3 changed to 5 and back to 3 count as unmodified.
void KolabrixLevelMaker::headerEdited()
{
    const ScenarioHeader now = header();
    m_headerChanged = now.typeFile != m_savedHeader.typeFile || now.author != m_savedHeader.author
                      || now.title != m_savedHeader.title
                      || now.startingLives != m_savedHeader.startingLives
                      || now.bonusLives != m_savedHeader.bonusLives;
    showModified();
}

void KolabrixLevelMaker::showModified()
{
    setWindowModified(m_headerChanged || TxtLevels->document()->isModified());
}

void KolabrixLevelMaker::fillLevelFields(const QString &line)
{
    addLevelWindow()->fill(readLevelLine(line));
}

void KolabrixLevelMaker::CmdAddBall_Click()
{
    // Beside the levels text it appends to, so that each line added shows there.
    placeBesideOnce(addBallWindow(), this);
    presentFrom(addBallWindow(), CmdAddBall);
}

void KolabrixLevelMaker::CmdAddLevel_Click()
{
    placeBesideOnce(addLevelWindow(), this);
    presentFrom(addLevelWindow(), CmdAddLevel);
}

// Looks a level up by name and puts its values into the Add Level fields. The levels text itself
// is not changed here.
void KolabrixLevelMaker::CmdEditLevel_Click()
{
    const QString name = prompter().input(
        QStringLiteral("Enter the level name of the level you want to edit"),
        QStringLiteral("Level Name"), QString());
    LevelLookup lookup(name);
    // The lines from the mirror's text in one piece: a walk over the document's blocks would
    // make a string of each.
    const QString levels = fieldRawText(TxtLevels);
    // Feeds the text line by line without copying. For "ab", a separator and "cd", the first pass
    // finds end 2 and feeds positions 0 and 1; the second starts at 3, finds no separator and
    // feeds the remaining two characters. A separator at the very end makes a last, empty line,
    // which is fed as well. The loop stops early once the lookup reports damage.
    for (qsizetype start = 0; !lookup.damaged();) {
        const qsizetype end = levels.indexOf(QChar::ParagraphSeparator, start);
        lookup.feed(QStringView(levels).sliced(start, (end < 0 ? levels.size() : end) - start));
        if (end < 0)
            break;
        start = end + 1;
    }
    switch (lookup.outcome()) {
    case LevelLookup::Outcome::DamagedLine:
        report(QStringLiteral(
                   "You may have empty lines at the end of your scenario.  Please remove them."),
               QStringLiteral("Error"));
        return;
    case LevelLookup::Outcome::NoMatch:
        report(QStringLiteral("No level match that name"));
        return;
    case LevelLookup::Outcome::Found:
        fillLevelFields(lookup.match());
        report(QStringLiteral("Level Loaded!"));
        return;
    }
}

void KolabrixLevelMaker::CmdPreview_Click()
{
    presentFrom(previewWindow(), CmdPreview);
}

void KolabrixLevelMaker::CmdAbout_Click()
{
    m_about->show(CmdAbout);
}

void KolabrixLevelMaker::CmdLoad_Click()
{
    // The question comes only with unsaved work. The file read is the one at m_scenarioPath, so
    // the path stays as it is whatever the outcome.
    if (isWindowModified()
        && !confirmLosingWork(QStringLiteral("Do you want to load another file without saving?"),
                              QStringLiteral("Load?")))
        return;
    readLevelsFile(m_scenarioPath);
}

void KolabrixLevelMaker::loadScenario(const QString &path)
{
    // The path is taken over only from a file that was read as a scenario. After a ball list or a
    // refused file, Build still writes to the earlier path.
    if (readLevelsFile(path) == FileTaken::AsScenario)
        setScenarioPath(path);
}

// Reads a file as a ball list or a scenario and says which it was. A refused file leaves the
// fields and the levels text as they were. When it is not read as a scenario, its absolute path
// goes into m_notReadAsScenario, which makes Build ask before it replaces that file.
KolabrixLevelMaker::FileTaken KolabrixLevelMaker::readLevelsFile(const QString &path)
{
    ScenarioRead read = readScenarioFile(path);
    if (read.ballList) {
        // A ball list is never the file Build writes: its lines go into an empty levels text, as
        // "Add Ball List File" puts them, and the scenario keeps its file.
        m_notReadAsScenario = QFileInfo(path).absoluteFilePath();
        BallListAddition addition = ballListAddition(*read.ballList, 0, true);
        if (!addition.text) {
            refuseLevelsFile(path, addition.reason);
            return FileTaken::Refused;
        }
        // There is no markSaved on this path: setFieldText leaves the text modified, so the added
        // balls count as unsaved work. The header keeps its texts.
        setFieldText(TxtLevels, std::move(*addition.text));
        return FileTaken::AsBallList;
    }
    if (!read.scenario) {
        m_notReadAsScenario = QFileInfo(path).absoluteFilePath();
        refuseLevelsFile(path, read.reason);
        return FileTaken::Refused;
    }
    m_notReadAsScenario.clear();
    std::optional<Scenario> &scenario = read.scenario;
    setHeader(scenario->header);
    setFieldText(TxtLevels, std::move(scenario->levelsText));
    // After both the header and the text, since setting either can mark the window as modified.
    markSaved();
    // The last level of the file is ready in the Add Level fields, as a start for the next one.
    if (scenario->lastLevelLine)
        fillLevelFields(*scenario->lastLevelLine);
    return FileTaken::AsScenario;
}

// The one place to change the path after construction, because the marks and the window title hold
// it as well and would otherwise stay with the old file.
void KolabrixLevelMaker::setScenarioPath(const QString &path)
{
    m_scenarioPath = path;
    m_marks->setScenarioPath(m_scenarioPath);
    setWindowTitle(documentTitle(m_scenarioPath, aboutTexts().program));
}

void KolabrixLevelMaker::CmdChooseFile_Click()
{
    // Choosing reads nothing and writes nothing: the fields keep their content, and the next Load
    // or Build uses the new path. A cancelled dialog changes nothing.
    if (const std::optional<QString> chosen = m_comFile.choose())
        setScenarioPath(*chosen);
}

// Asks just when the target is the very file that was last read as something other than a
// scenario. Both sides are absolute paths, so a relative m_scenarioPath still matches. No is the
// preset answer, and anything but Yes stops the build.
bool KolabrixLevelMaker::mayReplaceScenarioFile()
{
    const QFileInfo target(m_scenarioPath);
    // Only a file can be replaced: Build refuses a folder or a pipe in its own way.
    if (m_notReadAsScenario.isEmpty() || target.absoluteFilePath() != m_notReadAsScenario
        || !target.isFile())
        return true;
    return prompter().message(QStringLiteral("Do you want to replace ") + m_scenarioPath
                                  + QStringLiteral("?") + newline()
                                  + QStringLiteral("Note:  This file was not read as a scenario, "
                                                   "and everything in it will be lost"),
                              QStringLiteral("Replace File?"), Prompter::Icon::Question,
                              Prompter::Buttons::YesNo, Prompter::Answer::No)
           == Prompter::Answer::Yes;
}

void KolabrixLevelMaker::CmdBuild_Click()
{
    if (!mayReplaceScenarioFile())
        return;
    // The levels text's mirror has its lines joined by the paragraph separator, ready in one
    // piece; asking each block for its text costs a search of the document per line.
    const QString levels = fieldRawText(TxtLevels);
    // The second argument is the text's length with one more for each line: three lines of 10
    // characters hold two separators, so it is 32 + 3 = 35.
    ScenarioWriter writer(header(), levels.size() + TxtLevels->document()->blockCount());
    writer.addLevels(levels, QChar::ParagraphSeparator);
    // A failed write returns before markSaved, so the work still counts as unsaved and Exit will
    // ask.
    if (!writeWholeFile(m_scenarioPath, writer.bytes())) {
        report(QStringLiteral("error"));
        return;
    }
    // The file now holds a scenario written here, so the next Build need not ask about replacing
    // it.
    m_notReadAsScenario.clear();
    markSaved();
    report(QStringLiteral("Done"));
}

// With nothing unsaved the program ends at once; otherwise it asks first.
void KolabrixLevelMaker::CmdExit_Click()
{
    // The flag covers the header and the levels text alike, as showModified keeps it.
    if (isWindowModified())
        confirmExit();
    else
        QCoreApplication::exit(0);
}

// Plays from the fields as they stand now, so unsaved changes are included. The cursor's block
// number counts from zero within the levels text, unlike the numbers shown beside it, which start
// at the first levels line of the file.
void KolabrixLevelMaker::playLevel(bool onward)
{
    m_player->play(this, m_scenarioPath, header(), fieldRawText(TxtLevels),
                   QChar::ParagraphSeparator, TxtLevels->textCursor().blockNumber(), onward);
}

} // namespace kolabrix::level_maker
