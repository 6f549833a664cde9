#pragma once

#include <QHash>
#include <QLabel>

namespace kolabrix {

// A field's help text beside or under it: wrapped, centred on its row, at least a few words
// wide and preferably a short line wide, and working out its height for a given width once. Layouts ask a wrapped label for its
// height many times while they settle, and QLabel lays the whole text out again for every
// question. The text and the font are all that change a help text's wrapping here.
class HelpText : public QLabel
{
    Q_OBJECT

public:
    HelpText(const QString &text, QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    mutable QHash<int, int> m_heightForWidth;
    mutable QString m_measuredText;
};

} // namespace kolabrix
