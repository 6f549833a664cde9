#pragma once

#include <QLabel>

namespace kolabrix {

// A label that reports the characters typed on it while it has the focus and double-clicks.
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
};

} // namespace kolabrix
