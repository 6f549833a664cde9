#include "picture_window.h"

#include "accessibility.h"
#include "images.h"

#include <QPainter>
#include <QWindow>

namespace kolabrix {

FrmEasterEgg::FrmEasterEgg(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_picture(hiddenPicture())
{
    setObjectName(QStringLiteral("FrmEasterEgg"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(QStringLiteral("Picture"));
    setFixedSize(397, 269);
    exposeObjectNames(this);
}

void FrmEasterEgg::showEvent(QShowEvent *event)
{
    // The window has no caption, but the window system would show the program's name in an empty
    // title; a blank leaves the title bar empty. (Asking for the window early through winId()
    // would make every sibling under the main window a native window too.)
    if (QWindow *window = windowHandle())
        window->setTitle(QStringLiteral(" "));
    QWidget::showEvent(event);
}

void FrmEasterEgg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

} // namespace kolabrix
