#pragma once

#include "level_fields.h"

#include <QTabWidget>

#include <array>
#include <optional>

class QCheckBox;
class QLineEdit;

namespace kolabrix::check {
struct ScenarioContext;
}

namespace kolabrix::level_maker {

// The shown level's 26 values as a form, with the captions of the Add Level window and their
// help texts as tooltips and descriptions; the yes-or-no values as check boxes (partly checked
// for a text that is neither "true" nor "false"), "Use Ball Drop" as Add Level has it, and a tab
// with the six values of the selected ball. It only shows lines and says what the user changed:
// the window makes each change an edit of the line.
class LevelForm : public QTabWidget
{
    Q_OBJECT

public:
    explicit LevelForm(QWidget *parent);

    // Shows the fields of a level line; nothing: no level, every field empty and disabled.
    void showLevel(const std::optional<QString> &line);
    // Shows the fields of the selected ball's line; nothing: no ball selected.
    void showBall(const std::optional<QString> &line);
    // Marks each field with what the checker finds in its text.
    void mark(const check::ScenarioContext &context);

    // A field that is a check box has no line edit, and the other way round.
    std::array<QLineEdit *, levelFieldCount> TxtArg{};
    std::array<QCheckBox *, levelFieldCount> ChkArg{};
    QCheckBox *ChkBallDrop;
    std::array<QLineEdit *, ballFieldCount> TxtBall{};
    QWidget *ballPage;

Q_SIGNALS:
    void levelFieldEdited(int field, const QString &text);
    void ballDropSwitched(bool useBallDrop);
    void ballFieldEdited(int field, const QString &text);

private:
    QWidget *levelPage(const QList<int> &fields);
    QWidget *ballFieldsPage();
    void enableFields();

    bool m_showing = false;
    std::optional<QString> m_level;
    int m_levelFieldCount = 0;
};

} // namespace kolabrix::level_maker
