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

} // namespace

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
