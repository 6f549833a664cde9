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
    // The window has no caption, but the window system would show the program's name in an empty
    // title; a blank leaves the title bar empty.
    winId();
    windowHandle()->setTitle(QStringLiteral(" "));
    exposeObjectNames(this);
}

void FrmEasterEgg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

} // namespace kolabrix
