/*
 * Runs the main window, where the body of a ball type file is edited, opened and saved. The editor
 * holds the body alone: openFile receives it from the reader without header and end line, and
 * saveTo puts both back around it. Blocks composed in the Add Ball Type window arrive through a
 * signal and are appended to the same editor. Two pieces of state steer the rest: m_documentPath,
 * empty until a file was opened or saved, decides whether Ctrl+S has to ask for a place, and the
 * document's modified flag decides whether opening, exiting or closing asks first.
 */
#include "type_window.h"

#include "about_window.h"
#include "accessibility.h"
#include "add_type_window.h"
#include "ball_type_block.h"
#include "ball_type_reader.h"
#include "body_marks.h"
#include "exit_confirmation.h"
#include "field_mirror.h"
#include "field_text.h"
#include "fonts.h"
#include "guarded_read.h"
#include "images.h"
#include "keyboard.h"
#include "newline.h"
#include "numbered_text_edit.h"
#include "paths.h"
#include "prompter.h"
#include "window_placement.h"
#include "window_scroll.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace kolabrix::balltypes {

namespace {

QPushButton *makeButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

// Static, so that main can read the program name and version before a window or even the
// application object exists. The program name also goes into the window title.
AboutTexts FrmType::aboutTexts()
{
    return {QStringLiteral("FrmAboutTypes"), QStringLiteral("Kolabrix Ball Types"),
            QStringLiteral("1.1 - For Kolabrix 1.5.x"), QString(), 375};
}

FrmType::FrmType(QWidget *parent)
    : QWidget(parent)
    , m_about(new AboutBox(aboutTexts(), this))
{
    setObjectName(QStringLiteral("FrmType"));
    setWindowIcon(programIcon());
    QPalette grey = palette();
    grey.setColor(QPalette::Window, lightGrey());
    setPalette(grey);
    setAutoFillBackground(true);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(bannerImage());
    Picture1->setAccessibleName(QStringLiteral("Kolabrix Ball Types"));

    Frame1 = new QGroupBox(QStringLiteral("Body Text"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *body = new NumberedTextEdit(Frame1);
    body->setFirstLineNumber(firstBodyLine);
    TxtBody = body;
    TxtBody->setObjectName(QStringLiteral("TxtBody"));
    TxtBody->setAccessibleName(QStringLiteral("Body Text"));
    // A tab character is nothing a ball type file wants: Tab moves on to the next control.
    TxtBody->setTabChangesFocus(true);
    new FieldMirror(TxtBody);
    TxtBody->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TxtBody->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *bodyLayout = new QVBoxLayout(Frame1);
    bodyLayout->addWidget(TxtBody);
    Frame1->setMinimumSize(385, 305);

    CmdAdd = makeButton(QStringLiteral("CmdAdd"), QStringLiteral("&Add Type"), this);
    CmdOpen = makeButton(QStringLiteral("CmdOpen"), QStringLiteral("&Open"), this);
    CmdSave = makeButton(QStringLiteral("CmdSave"), QStringLiteral("&Save"), this);
    CmdAbout = makeButton(QStringLiteral("CmdAbout"), QStringLiteral("A&bout"), this);
    CmdExit = makeButton(QStringLiteral("CmdExit"), QStringLiteral("E&xit"), this);

    auto *commands = new QVBoxLayout;
    commands->addSpacing(8);
    commands->addWidget(CmdAdd);
    commands->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(Frame1, 1);
    middle->addLayout(commands);

    // "Open" and "Save" are a pair of the same size.
    const int fileButtonWidth = std::max(CmdOpen->sizeHint().width(), CmdSave->sizeHint().width());
    // Both get the wider of the two size hints as their minimum, so the pair stays equal whatever
    // the font or style makes of the captions.
    CmdOpen->setMinimumWidth(fileButtonWidth);
    CmdSave->setMinimumWidth(fileButtonWidth);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CmdOpen);
    bottom->addWidget(CmdSave);
    bottom->addStretch();
    bottom->addWidget(CmdAbout);
    bottom->addWidget(CmdExit);

    auto *layout = new QVBoxLayout(scrollingContent(this));
    layout->addWidget(Picture1, 0, Qt::AlignHCenter);
    layout->addLayout(middle, 1);
    keepInView(this, bottom);
    fitToContent(this, QSize(511, 503));

    connect(CmdAdd, &QPushButton::clicked, this, &FrmType::CmdAdd_Click);
    connect(CmdOpen, &QPushButton::clicked, this, &FrmType::CmdOpen_Click);
    // Has the default window context, so it works while this window is the active one, unlike the
    // save shortcuts below.
    new QShortcut(QKeySequence::Open, this, this, &FrmType::CmdOpen_Click);
    connect(CmdSave, &QPushButton::clicked, this, &FrmType::CmdSave_Click);
    connect(CmdAbout, &QPushButton::clicked, m_about, [this] { m_about->show(CmdAbout); });
    connect(CmdExit, &QPushButton::clicked, this, &FrmType::CmdExit_Click);
    // Ctrl+S saves to the file the body came from without asking where; "Save" and Save As
    // (Ctrl+Shift+S) ask.
    for (const auto &[keys, save] : {std::pair(QKeySequence(Qt::CTRL | Qt::Key_S), &FrmType::saveInPlace),
                                      std::pair(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                                                &FrmType::CmdSave_Click)}) {
        auto *shortcut = new QShortcut(keys, this, this, save);
        // The Add Ball Type window is a window of its own, and a shortcut with the default context
        // would not fire while it is active. With this context, saving works from there too.
        shortcut->setContext(Qt::ApplicationShortcut);
    }
    clickOnShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_Q), CmdExit);
    // The editor passes on its document's modified state. That state rests on the undo stack:
    // undoing back to the saved text clears the marker, and no keystroke compares texts.
    connect(TxtBody, &QPlainTextEdit::modificationChanged, this, &QWidget::setWindowModified);
    // Must exist before FrmType::setDocumentPath runs, which uses it unconditionally. The call
    // that follows goes to the marks directly and leaves m_documentPath empty, so the first Ctrl+S
    // still asks where to save.
    m_marks = new BodyMarks(TxtBody, this);
    // Until the body is opened or saved, its images are judged where Save offers to put it.
    m_marks->setDocumentPath(QDir::current().absoluteFilePath(ballTypeFileName()));
    keepWorkSafe();
    setWindowTitle(documentTitle(m_documentPath, aboutTexts().program));
    TxtBody->setFocus();
    exposeObjectNames(this);
}

void FrmType::CmdAdd_Click()
{
    // The window is built when first needed and used again while it exists, so its texts survive
    // Hide. The connection belongs inside this branch: made on every click, it would append each
    // block several times.
    if (!m_addType) {
        m_addType = new FrmAddType(this);
        connect(m_addType, &FrmAddType::blockComposed, this, &FrmType::appendBlock);
    }
    // Beside the body text it appends to, so that each block added shows there.
    placeBesideOnce(m_addType, this);
    presentFrom(m_addType, CmdAdd);
}

void FrmType::appendBlock(const QString &block)
{
    // A composed block has no line break at its end, so the join with text already in the body is
    // left to this call.
    appendJoined(TxtBody, block);
}

void FrmType::CmdOpen_Click()
{
    // Asked before the file dialog appears. A refusal here, or a cancelled dialog below, leaves
    // body, path and modified flag as they were.
    if (hasUnsavedChanges()
        && !confirmLosingWork(QStringLiteral("Do you want to open another file without saving?"),
                              QStringLiteral("Open?")))
        return;
    const std::optional<QString> path =
        prompter().chooseFile(Prompter::FileDialogStyle::Open, ballTypeFileFilter(), QString(),
                              QString(), QStringLiteral("Open Ball Type File"));
    if (path)
        openFile(*path);
}

// Replaces the body without asking about unsaved changes; a caller that may have some must ask
// first, as CmdOpen_Click does.
void FrmType::openFile(const QString &path)
{
    BallTypeRead read = readBallTypeFile(path);
    // A refused file returns before anything is replaced, so the current body and its path stay in
    // use.
    if (!read.file) {
        prompter().message(QStringLiteral("Error reading the file ") + path + newline()
                               + notReadNote(read.reason),
                           QStringLiteral("IO Error"), Prompter::Icon::Warning);
        return;
    }
    // The text goes in first and markSaved comes last, because replacing the text can itself set
    // the modified flag. In the other order a freshly opened file could count as changed.
    setFieldText(TxtBody, std::move(read.file->body));
    setDocumentPath(path);
    markSaved();
}

void FrmType::CmdSave_Click()
{
    // Until a file was opened or saved, the dialog offers the name the other tools look for,
    // in the current folder.
    const QFileInfo document(m_documentPath);
    // For a document "/games/a/my.kxbt" the dialog starts in "/games/a" with the name "my.kxbt".
    // No path comes back when the dialog is cancelled, and then nothing is written.
    const std::optional<QString> path = prompter().chooseFile(
        Prompter::FileDialogStyle::Save, ballTypeFileFilter(),
        m_documentPath.isEmpty() ? QString() : document.absolutePath(),
        m_documentPath.isEmpty() ? ballTypeFileName() : document.fileName(),
        QStringLiteral("Save Ball Type File"));
    if (path)
        saveTo(*path);
}

void FrmType::saveInPlace()
{
    // Without a path there is nowhere to write yet, so the first save goes through the dialog;
    // saveTo then records the path for the next one.
    if (m_documentPath.isEmpty())
        CmdSave_Click();
    else
        saveTo(m_documentPath);
}

void FrmType::saveTo(const QString &path)
{
    const FileFrame frame = ballTypeFileFrame();
    // Only a successful write moves the document to the new path and clears the modified flag.
    // After a failure the old path stays, and unsaved changes still bring up the question on exit.
    if (!writeFieldFile(path, TxtBody, frame.before, frame.after)) {
        prompter().message(QStringLiteral("Error writing to the file"), QStringLiteral("IO Error"),
                           Prompter::Icon::Warning);
        return;
    }
    setDocumentPath(path);
    markSaved();
}

// Keeps three things in step: the path Ctrl+S writes to, the game folder in which the marks look
// for images, and the window title. Setting m_documentPath alone would leave the other two behind.
void FrmType::setDocumentPath(const QString &path)
{
    m_documentPath = path;
    m_marks->setDocumentPath(m_documentPath);
    setWindowTitle(documentTitle(m_documentPath, aboutTexts().program));
}

void FrmType::markSaved()
{
    TxtBody->document()->setModified(false);
    // The document signals only a change of its flag. This line clears the window's mark even when
    // the document already counted as unmodified.
    setWindowModified(false);
}

bool FrmType::hasUnsavedChanges() const
{
    // Rests on the undo history, not on the text: a character typed and then deleted by hand still
    // counts as a change, while undoing it does not.
    return TxtBody->document()->isModified();
}

// With nothing unsaved the program ends at once; otherwise it asks first.
void FrmType::CmdExit_Click()
{
    // The answer is not used here, so whatever has to follow a yes must happen inside confirmExit.
    // The other branch ends the event loop directly, without a close event, and main returns 0.
    if (hasUnsavedChanges())
        confirmExit();
    else
        QCoreApplication::exit(0);
}

void FrmType::closeEvent(QCloseEvent *event)
{
    // The question comes up only when something is unsaved. Ignoring the event is what keeps the
    // window open after a no; accepting it by default would close the window and lose the text.
    if (hasUnsavedChanges() && !confirmExit()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace kolabrix::balltypes
