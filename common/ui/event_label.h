#pragma once

#include <QLabel>

namespace kolabrix {

// A label that reports the characters typed on it while it has the focus and double-clicks. It
// draws the style's focus ring while it has the focus, as a button does.
class EventLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

Q_SIGNALS:
    void characterTyped(const QString &character);
    void doubleClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kolabrix
