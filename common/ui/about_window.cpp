/*
 * Builds a small tool window of program facts and lets a typed code unlock a second window.
 * Characters typed on the focused logo travel by signal to AboutBox, which gathers them and passes
 * the whole string to accessCodeTyped. On a yes the window shows its hidden mark, and a double
 * click on the mark opens the picture window. AboutBox creates both windows on demand and holds
 * them by QPointer, so a destroyed window reads as null and is built again at the next request.
 */
#include "about_window.h"

#include "access_code.h"
#include "accessibility.h"
#include "event_label.h"
#include "fonts.h"
#include "images.h"
#include "keyboard.h"
#include "picture_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kolabrix {

namespace {

// The object name matters beyond this file, since exposeObjectNames publishes it to UI automation.
// The parent owns the label, so callers do not delete it.
QLabel *makeLabel(const QString &name, const QString &text, const QFont &font,
                  const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    setTextColour(label, colour);
    return label;
}

} // namespace

AboutWindow::AboutWindow(const AboutTexts &texts, QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(texts.windowName);
    setWindowTitle(QStringLiteral("About Moro Software"));
    // A real close destroys the window, which clears AboutBox's pointer to it; the next window
    // starts with its mark hidden again.
    setAttribute(Qt::WA_DeleteOnClose);

    const QFont bigName = fixedPitchFont(20.25, true);
    const QFont fixed12 = fixedPitchFont(12, true);
    const QColor black(Qt::black);
    const QColor green(51, 153, 51);
    const QColor teal(0, 128, 128);

    auto *company = makeLabel(QStringLiteral("LblCompany"), QStringLiteral("Moro"), bigName,
                              black, this);
    Picture1 = new EventLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(logoImage());
    // A plain label takes no focus, and without focus no key press would reach the logo. This lets
    // both Tab and a click give it.
    Picture1->setFocusPolicy(Qt::StrongFocus);
    Picture1->setAccessibleName(QStringLiteral("Logo"));
    auto *software = makeLabel(QStringLiteral("LblSoftware"), QStringLiteral("Software"), bigName,
                               black, this);
    auto *developer = makeLabel(QStringLiteral("Label1"),
                                QStringLiteral("This program was developed by Harlan Quist"),
                                serifFont(12, true), QColor(0, 0, 255), this);
    developer->setWordWrap(true);
    developer->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *programCaption = makeLabel(QStringLiteral("LblProgram"), QStringLiteral("Program:"),
                                     fixed12, green, this);
    auto *versionCaption = makeLabel(QStringLiteral("LblVersion"), QStringLiteral("Version:"),
                                     fixed12, green, this);
    auto *dateCaption = makeLabel(QStringLiteral("LblDate"), QStringLiteral("Date:"), fixed12,
                                  green, this);
    auto *programValue = makeLabel(QStringLiteral("LblProgramValue"), texts.program, fixed12,
                                   teal, this);
    auto *versionValue = makeLabel(QStringLiteral("LblVersionValue"), texts.version, fixed12,
                                   teal, this);
    ValueDate = makeLabel(QStringLiteral("ValueDate"), texts.date, fixed12, teal, this);
    auto *webAddress = makeLabel(QStringLiteral("LblWebAddress"),
                                 QStringLiteral("www.morosoftware.example"), fixed12,
                                 QColor(255, 0, 0), this);
    webAddress->setAlignment(Qt::AlignCenter);

    CmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    CmdOk->setObjectName(QStringLiteral("CmdOk"));
    CmdOk->setDefault(true);

    // The author's initials as the symbol font showed them: Greek capital eta and theta.
    LblHiddenMark = new EventLabel(QStringLiteral("\u0397\u0398"), this);
    LblHiddenMark->setObjectName(QStringLiteral("LblHiddenMark"));
    QFont markFont = font();
    markFont.setPointSize(12);
    markFont.setBold(true);
    LblHiddenMark->setFont(markFont);
    LblHiddenMark->setMinimumSize(25, 17);
    QSizePolicy keepPlace = LblHiddenMark->sizePolicy();
    // The hidden mark goes on holding its place in the layout, so revealing it moves nothing else.
    keepPlace.setRetainSizeWhenHidden(true);
    LblHiddenMark->setSizePolicy(keepPlace);
    // An explicit hide is needed: a child that was not hidden itself becomes visible as soon as
    // its window is shown.
    LblHiddenMark->hide();

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(company);
    nameRow->addWidget(Picture1, 0, Qt::AlignVCenter);
    nameRow->addStretch();
    auto *nameColumn = new QVBoxLayout;
    nameColumn->addLayout(nameRow);
    nameColumn->addWidget(software);
    auto *top = new QHBoxLayout;
    top->addLayout(nameColumn);
    top->addWidget(developer, 1);

    auto *values = new QGridLayout;
    values->addWidget(programCaption, 0, 0);
    values->addWidget(programValue, 0, 1);
    values->addWidget(versionCaption, 1, 0);
    values->addWidget(versionValue, 1, 1);
    values->addWidget(dateCaption, 2, 0);
    values->addWidget(ValueDate, 2, 1);
    // Spare width goes to the values, so the captions stay as narrow as their text.
    values->setColumnStretch(1, 1);
    values->setVerticalSpacing(0);

    auto *bottom = new QGridLayout;
    bottom->addWidget(CmdOk, 0, 1, Qt::AlignCenter);
    bottom->addWidget(LblHiddenMark, 0, 2, Qt::AlignRight | Qt::AlignBottom);
    // Equal stretch on the two outer columns keeps the button in the middle, although only the
    // right one holds a widget.
    bottom->setColumnStretch(0, 1);
    bottom->setColumnStretch(2, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addLayout(values);
    layout->addWidget(webAddress);
    layout->addLayout(bottom);

    resize(texts.width, 187);
    // Ok hides the window and does not close it, so it is not deleted: the same window, with its
    // mark if already revealed, comes back next time.
    connect(CmdOk, &QPushButton::clicked, this, &QWidget::hide);
    putAwayOnEscape(this, CmdOk);
    // The window opens on its button, with the focus ring shown as after a Tab, since a keyboard
    // may well have opened it; Tab reaches the logo.
    CmdOk->setFocus();
    setAttribute(Qt::WA_KeyboardFocusChange);
    exposeObjectNames(this);
}

void AboutWindow::revealMark()
{
    LblHiddenMark->show();
}

// The owner is the parent of this object and of both windows it creates, so they all go when the
// owner is destroyed.
AboutBox::AboutBox(const AboutTexts &texts, QWidget *owner)
    : QObject(owner)
    , m_texts(texts)
    , m_owner(owner)
{
}

void AboutBox::show(QWidget *opener)
{
    // The connections belong inside this branch, made once for each new window. Repeated on each
    // show, they would add every typed character to the buffer twice.
    if (!m_window) {
        m_window = new AboutWindow(m_texts, m_owner);
        connect(m_window->Picture1, &EventLabel::characterTyped, this, &AboutBox::keyTyped);
        connect(m_window->LblHiddenMark, &EventLabel::doubleClicked, this,
                &AboutBox::showPicture);
    }
    presentFrom(m_window, opener);
}

void AboutBox::keyTyped(const QString &character)
{
    // The buffer is not cleared here or when the window goes, so accessCodeTyped sees everything
    // typed since this object was made, across closed and reopened windows.
    m_typedKeys += character;
    if (accessCodeTyped(m_typedKeys) && m_window)
        m_window->revealMark();
}

void AboutBox::showPicture()
{
    if (!m_picture)
        m_picture = new FrmEasterEgg(m_owner);
    m_picture->show();
    // The picture window may already be open behind others, where show alone would change nothing
    // visible.
    m_picture->raise();
    m_picture->activateWindow();
}

} // namespace kolabrix
