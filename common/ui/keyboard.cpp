#include "keyboard.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace kolabrix {

namespace {

// Sees the key presses that the window's controls left unused: Qt hands an ignored key press on
// to the parent widgets, up to the window, whose event filters see it.
class EscapeFilter : public QObject
{
public:
    EscapeFilter(QWidget *window, QAbstractButton *putAway)
        : QObject(window)
        , m_putAway(putAway)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !m_putAway)
            return QObject::eventFilter(watched, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        m_putAway->click();
        return true;
    }

private:
    QPointer<QAbstractButton> m_putAway;
};

const char *const focusReturnName = "qt_focus_return";

// Watches a secondary window for being put away, and then hands the focus back to the control
// that opened it last. Without it the focus lands wherever the window manager and the main
// window's last focus leave it, which is not where a keyboard user was.
class FocusReturn : public QObject
{
public:
    explicit FocusReturn(QWidget *window)
        : QObject(window)
    {
        setObjectName(QLatin1String(focusReturnName));
        window->installEventFilter(this);
    }

    void setOpener(QWidget *opener) { m_opener = opener; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A spontaneous hide is the window system's (a minimised window): the user went elsewhere.
        if (watched != parent() || event->type() != QEvent::Hide || event->spontaneous())
            return false;
        // Nothing to go back to once the opener's own window is gone, as at the program's end.
        if (!m_opener || !m_opener->isVisible() || !m_opener->isEnabled())
            return false;
        m_opener->window()->activateWindow();
        m_opener->setFocus(Qt::OtherFocusReason);
        return false;
    }

private:
    QPointer<QWidget> m_opener;
};

} // namespace

void presentFrom(QWidget *window, QWidget *opener)
{
    auto *focusReturn =
        window->findChild<QObject *>(QLatin1String(focusReturnName), Qt::FindDirectChildrenOnly);
    if (!focusReturn)
        focusReturn = new FocusReturn(window);
    static_cast<FocusReturn *>(focusReturn)->setOpener(opener);
    window->show();
    window->raise();
    window->activateWindow();
}

void putAwayOnEscape(QWidget *window, QAbstractButton *putAway)
{
    new EscapeFilter(window, putAway);
}

void clickOnShortcut(QWidget *owner, const QKeySequence &keys, QAbstractButton *command)
{
    auto *shortcut = new QShortcut(keys, owner);
    shortcut->setContext(Qt::ApplicationShortcut);
    QObject::connect(shortcut, &QShortcut::activated, command, &QAbstractButton::click);
}

QString withMnemonic(const QString &caption, QChar letter)
{
    QString marked = caption;
    const qsizetype at = marked.indexOf(letter);
    if (at >= 0)
        marked.insert(at, QLatin1Char('&'));
    return marked;
}

} // namespace kolabrix
