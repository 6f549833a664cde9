/*
 * Builds the advanced settings window from the list in shownSettings and lets two buttons fill
 * fields from a file chooser. The constructor makes a field, caption and help text for each listed
 * setting and keeps the fields in m_fields, where field() finds them later. A button click runs
 * through chooseInto to the chooser the window was given, and a chosen name lands in the matching
 * field. The folder is passed on to the fields, which hold its pointer, so it must outlive them.
 */
#include "weapon_settings_window.h"

#include "accessibility.h"
#include "fonts.h"
#include "keyboard.h"
#include "setting_rows.h"
#include "window_placement.h"
#include "window_scroll.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kolabrix::config {

// A dialog-type window: it stays in front of the main window and shares its task bar entry, and
// blocks nothing.
FrmWeaponSettings::FrmWeaponSettings(RelativeChooser choose, const MarkedFolder *folder,
                                     QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_choose(std::move(choose))
{
    setObjectName(QStringLiteral("FrmWeaponSettings"));
    setWindowTitle(QStringLiteral("Kolabrix - Advanced Settings"));
    // Closing destroys the window while hiding does not, so a plain pointer to it is no longer
    // valid after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, lightGrey());
    setPalette(grey);
    setAutoFillBackground(true);

    // The controls are made in the order Tab visits them: each field before its button.
    auto *rows = new QGridLayout;
    rows->setColumnStretch(2, 1);
    int row = 0;
    for (Setting setting : shownSettings()) {
        QLineEdit *edit = makeSettingField(setting, this, folder);
        edit->setMinimumWidth(100);
        edit->setMaximumWidth(140);
        m_fields.insert(setting, edit);
        rows->addWidget(makeSettingCaption(setting, edit, this), row, 0);
        rows->addWidget(edit, row, 1);
        rows->addWidget(makeSettingHelp(setting, this), row, 2);
        ++row;
    }
    CmdSelectAlternate = new QPushButton(QStringLiteral("&Select File"), this);
    CmdSelectAlternate->setObjectName(QStringLiteral("CmdSelectAlternate"));
    CmdSelectAlternate->setAccessibleName(QStringLiteral("Select Alternate Images File"));
    // The loop counts grid rows from 0 in list order, so a setting's place in the list is its row:
    // TxtAltImages is in row 4 and TxtBallType in row 5.
    rows->addWidget(CmdSelectAlternate, int(shownSettings().indexOf(Setting::TxtAltImages)), 3);
    CmdSelType = new QPushButton(QStringLiteral("Select &File"), this);
    CmdSelType->setObjectName(QStringLiteral("CmdSelType"));
    CmdSelType->setAccessibleName(QStringLiteral("Select Ball Type File"));
    rows->addWidget(CmdSelType, int(shownSettings().indexOf(Setting::TxtBallType)), 3);
    // Both buttons are made after the last field, so by creation order Tab would reach them at the
    // end. These calls put each button right behind its own field.
    QWidget::setTabOrder(field(Setting::TxtAltImages), CmdSelectAlternate);
    QWidget::setTabOrder(CmdSelectAlternate, field(Setting::TxtBallType));
    QWidget::setTabOrder(field(Setting::TxtBallType), CmdSelType);
    CmdHide = new QPushButton(QStringLiteral("&Hide"), this);
    CmdHide->setObjectName(QStringLiteral("CmdHide"));

    auto *layout = new QVBoxLayout(scrollingContent(this));
    layout->addLayout(rows);
    layout->addStretch();
    auto *foot = new QHBoxLayout;
    foot->addWidget(CmdHide, 0, Qt::AlignHCenter);
    keepInView(this, foot);

    // At least the documented 471 x 337, and as large as the wrapped help texts need.
    fitToContent(this, QSize(471, 337));
    connect(CmdSelectAlternate, &QPushButton::clicked, this,
            &FrmWeaponSettings::CmdSelectAlternate_Click);
    connect(CmdSelType, &QPushButton::clicked, this, &FrmWeaponSettings::CmdSelType_Click);
    connect(CmdHide, &QPushButton::clicked, this, &QWidget::hide);
    putAwayOnEscape(this, CmdHide);
    field(shownSettings().constFirst())->setFocus();
    exposeObjectNames(this);
}

// The order here sets the rows, and the first entry gets the focus, so the list must not be empty.
const QList<Setting> &FrmWeaponSettings::shownSettings()
{
    static const QList<Setting> settings{
        Setting::TxtHarpHeadLength,     Setting::TxtFrozenHarpoonHeadLength,
        Setting::TxtHarpoonFrozenTime,  Setting::TxtAbsoluteMaxWeapons,
        Setting::TxtAltImages,          Setting::TxtBallType,
    };
    return settings;
}

void FrmWeaponSettings::CmdSelectAlternate_Click()
{
    chooseInto(Setting::TxtAltImages, FileKind::BackgroundList);
}

void FrmWeaponSettings::CmdSelType_Click()
{
    chooseInto(Setting::TxtBallType, FileKind::BallType);
}

// A cancelled choice leaves the field as it was, while a name that is given but empty clears it.
// The setting must be one of shownSettings, as field() gives null for others. Setting a different
// text emits textChanged, which judges the marks again.
void FrmWeaponSettings::chooseInto(Setting setting, FileKind kind)
{
    if (const std::optional<QString> name = m_choose(kind))
        field(setting)->setText(*name);
}

} // namespace kolabrix::config
