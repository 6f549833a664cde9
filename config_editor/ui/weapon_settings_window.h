#pragma once

#include "file_choice.h"
#include "game_settings.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace kolabrix::config {

class MarkedFolder;

// Gives the chosen file's name relative to the working directory, or nothing when cancelled.
using RelativeChooser = std::function<std::optional<QString>(FileKind)>;

// The advanced settings window: the weapon values and the alternate image and ball type files.
// "Hide" keeps its texts; closing it from its frame discards it. The file names are marked when
// `folder` lacks the file.
class FrmWeaponSettings : public QWidget
{
    Q_OBJECT

public:
    FrmWeaponSettings(RelativeChooser choose, const MarkedFolder *folder, QWidget *parent);

    // The settings this window shows, top to bottom.
    static const QList<Setting> &shownSettings();

    QLineEdit *field(Setting setting) const { return m_fields.value(setting); }

    QPushButton *CmdSelectAlternate;
    QPushButton *CmdSelType;
    QPushButton *CmdHide;

public Q_SLOTS:
    void CmdSelectAlternate_Click();
    void CmdSelType_Click();

private:
    void chooseInto(Setting setting, FileKind kind);

    RelativeChooser m_choose;
    QHash<Setting, QLineEdit *> m_fields;
};

} // namespace kolabrix::config
