#include "type_window.h"

#include "about_window.h"
#include "accessibility.h"
#include "add_type_window.h"
#include "ball_type_block.h"
#include "field_mirror.h"
#include "field_text.h"
#include "fonts.h"
#include "images.h"
#include "prompter.h"
#include "text_file.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kolabrix::balltypes {

namespace {

AboutTexts aboutTexts()
{
    return {QStringLiteral("FrmAboutTypes"), QStringLiteral("Kolabrix Ball Types"),
            QStringLiteral("1.1 - For Kolabrix 1.5.x"), QString(), 375};
}

QPushButton *makeButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

FrmType::FrmType(QWidget *parent)
    : QWidget(parent)
    , m_about(new AboutBox(aboutTexts(), this))
{
    setObjectName(QStringLiteral("FrmType"));
    setWindowTitle(QStringLiteral("Kolabrix Ball Types"));
    setWindowIcon(programIcon());
    QPalette grey = palette();
    grey.setColor(QPalette::Window, lightGrey());
    setPalette(grey);
    setAutoFillBackground(true);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(bannerImage());
    Picture1->setAccessibleName(QStringLiteral("Kolabrix"));

    Frame1 = new QGroupBox(QStringLiteral("Body Text"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    TxtBody = new QPlainTextEdit(Frame1);
    TxtBody->setObjectName(QStringLiteral("TxtBody"));
    TxtBody->setAccessibleName(QStringLiteral("Body Text"));
    new FieldMirror(TxtBody);
    TxtBody->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TxtBody->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *bodyLayout = new QVBoxLayout(Frame1);
    bodyLayout->addWidget(TxtBody);
    Frame1->setMinimumSize(385, 305);

    CmdAdd = makeButton(QStringLiteral("CmdAdd"), QStringLiteral("Add Type"), this);
    CmdSave = makeButton(QStringLiteral("CmdSave"), QStringLiteral("Save"), this);
    CmdAbout = makeButton(QStringLiteral("CmdAbout"), QStringLiteral("About"), this);
    CmdExit = makeButton(QStringLiteral("CmdExit"), QStringLiteral("Exit"), this);

    auto *commands = new QVBoxLayout;
    commands->addSpacing(8);
    commands->addWidget(CmdAdd);
    commands->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(Frame1, 1);
    middle->addLayout(commands);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CmdSave);
    bottom->addStretch();
    bottom->addWidget(CmdAbout);
    bottom->addWidget(CmdExit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Picture1, 0, Qt::AlignHCenter);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    resize(511, 503);

    connect(CmdAdd, &QPushButton::clicked, this, &FrmType::CmdAdd_Click);
    connect(CmdSave, &QPushButton::clicked, this, &FrmType::CmdSave_Click);
    connect(CmdAbout, &QPushButton::clicked, m_about, &AboutBox::show);
    connect(CmdExit, &QPushButton::clicked, this, &FrmType::CmdExit_Click);
    exposeObjectNames(this);
}

void FrmType::CmdAdd_Click()
{
    if (!m_addType) {
        m_addType = new FrmAddType(this);
        connect(m_addType, &FrmAddType::blockComposed, this, &FrmType::appendBlock);
    }
    m_addType->show();
    m_addType->raise();
    m_addType->activateWindow();
}

void FrmType::appendBlock(const QString &block)
{
    appendJoined(TxtBody, block);
}

void FrmType::CmdSave_Click()
{
    const std::optional<QString> path = prompter().chooseFile(Prompter::FileDialogStyle::Save,
                                                              ballTypeFileFilter(), QString());
    if (!path)
        return;
    const FileFrame frame = ballTypeFileFrame();
    if (!writeWholeFile(*path, fieldBytes(TxtBody, frame.before, frame.after)))
        prompter().message(QStringLiteral("Error writing to the file"), QStringLiteral("IO Error"),
                           Prompter::Icon::Warning);
}

// Ends the program at once: the ball type editor asks nothing, not even about unsaved text.
void FrmType::CmdExit_Click()
{
    QCoreApplication::exit(0);
}

} // namespace kolabrix::balltypes
