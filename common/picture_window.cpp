#include "picture_window.h"

#include "accessibility.h"
#include "images.h"

#include <QPainter>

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

void FrmEasterEgg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
}

} // namespace kolabrix
