#pragma once

#include <QWidget>

namespace kolabrix::config {

// A page behind the front tab that asks the tab widget for room only from its first showing on.
// The window then opens without laying out that page's wrapped help texts first.
class TabPage : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

Q_SIGNALS:
    // The page has been shown for the first time and now counts in the window's size.
    void firstShown();

protected:
    bool event(QEvent *event) override;

private:
    bool takesRoom() const { return m_shown || !isHidden(); }

    bool m_shown = false;
};

} // namespace kolabrix::config
