#include "weapon_settings_window.h"

#include "accessibility.h"
#include "setting_rows.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kolabrix::config {

FrmWeaponSettings::FrmWeaponSettings(RelativeChooser choose, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_choose(std::move(choose))
{
    setObjectName(QStringLiteral("FrmWeaponSettings"));
    setWindowTitle(QStringLiteral("Kolabrix - Advanced Settings"));
    setAttribute(Qt::WA_DeleteOnClose);

    CmdSelectAlternate = new QPushButton(QStringLiteral("Select File"), this);
    CmdSelectAlternate->setObjectName(QStringLiteral("CmdSelectAlternate"));
    CmdSelType = new QPushButton(QStringLiteral("Select File"), this);
    CmdSelType->setObjectName(QStringLiteral("CmdSelType"));
    CmdHide = new QPushButton(QStringLiteral("Hide"), this);
    CmdHide->setObjectName(QStringLiteral("CmdHide"));

    auto *rows = new QGridLayout;
    rows->setColumnStretch(2, 1);
    int row = 0;
    for (Setting setting : shownSettings()) {
        QLineEdit *edit = makeSettingField(setting, this);
        edit->setMinimumWidth(100);
        edit->setMaximumWidth(140);
        m_fields.insert(setting, edit);
        QLabel *help = makeSettingHelp(setting, this);
        help->setMinimumWidth(190);
        rows->addWidget(makeSettingCaption(setting, edit, this), row, 0);
        rows->addWidget(edit, row, 1);
        rows->addWidget(help, row, 2);
        ++row;
    }
    rows->addWidget(CmdSelectAlternate, int(shownSettings().indexOf(Setting::TxtAltImages)), 3);
    rows->addWidget(CmdSelType, int(shownSettings().indexOf(Setting::TxtBallType)), 3);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(rows);
    layout->addStretch();
    layout->addWidget(CmdHide, 0, Qt::AlignHCenter);

    // At least the documented 471 x 337, and as tall as the wrapped help texts need.
    const int width = std::max(471, minimumSizeHint().width());
    resize(width, std::max(337, layout->totalHeightForWidth(width)));
    connect(CmdSelectAlternate, &QPushButton::clicked, this,
            &FrmWeaponSettings::CmdSelectAlternate_Click);
    connect(CmdSelType, &QPushButton::clicked, this, &FrmWeaponSettings::CmdSelType_Click);
    connect(CmdHide, &QPushButton::clicked, this, &QWidget::hide);
    exposeObjectNames(this);
}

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

void FrmWeaponSettings::chooseInto(Setting setting, FileKind kind)
{
    if (const std::optional<QString> name = m_choose(kind))
        field(setting)->setText(*name);
}

} // namespace kolabrix::config
