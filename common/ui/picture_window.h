#pragma once

#include <QPixmap>
#include <QWidget>

namespace kolabrix {

// The hidden picture window: a fixed tool window with no caption whose whole content is one
// picture drawn as its background.
class FrmEasterEgg : public QWidget
{
    Q_OBJECT

public:
    explicit FrmEasterEgg(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPixmap m_picture;
};

} // namespace kolabrix
