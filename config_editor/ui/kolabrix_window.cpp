/*
 * Builds the config editor's main window: five tab pages, with a settings file row and a command
 * row below them. The constructor makes the controls, lays them out and fits the window, and only
 * then connects buttons and starts tracking changes, because those steps use pointers that the
 * page builders store in members. Edits made through addField go into m_fields, where field() and
 * the change tracking find them; buttons, lists and other controls have members of their own. An
 * event filter on the whole application waits for the window's first paint and then starts the
 * work that was held back until it.
 */
#include "kolabrix_window.h"

#include "about_window.h"
#include "accessibility.h"
#include "fonts.h"
#include "images.h"
#include "keyboard.h"
#include "list_files.h"
#include "numbered_text_edit.h"
#include "paths.h"
#include "setting_marks.h"
#include "setting_rows.h"
#include "settings_record.h"
#include "weapon_settings_window.h"
#include "window_placement.h"
#include "window_scroll.h"
#include "working_directory.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QKeySequence>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kolabrix::config {

namespace {

// The button belongs to `parent`. An & in `caption` makes the next letter its Alt shortcut; if two
// visible controls claim the same letter, Qt only moves the focus between them instead of
// clicking, so check the page and the rows around it before adding one.
QPushButton *makeButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// The object name and the help come from the setting's own record; only the spoken name is passed
// in, since a plain text edit has no caption of its own to be read out.
QPlainTextEdit *makeListText(Setting setting, const QString &accessibleName, QWidget *parent)
{
    auto *list = new NumberedTextEdit(parent);
    list->setObjectName(settingInfo(setting).control);
    list->setAccessibleName(accessibleName);
    list->setAccessibleDescription(settingInfo(setting).help);
    // A tab character is nothing a list file wants: Tab moves on to the next control.
    list->setTabChangesFocus(true);
    // One line of text stays one row on screen, however long. With both scroll bars always shown,
    // the visible area does not change size as entries are added or grow.
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return list;
}

// Shared by the About texts and the banner, so that both name the program alike.
const QString aboutProgram = QStringLiteral("Kolabrix Config Editor");

} // namespace

QString Kolabrix::windowTitleText()
{
    return QStringLiteral("Kolabrix - Config Editor");
}

// Reads no window state, so the constructor can call it in its initialiser list, before the other
// members are set.
AboutTexts Kolabrix::aboutTexts()
{
    return {QStringLiteral("FrmAbout"), aboutProgram, QStringLiteral("1.6b - For Kolabrix 1.5.x"),
            QStringLiteral("29 June 2001"), 426};
}

// CustomizeWindowHint drops the default title bar buttons, so only those listed appear, and there
// is no maximise button. Members are initialised in the order the header declares them, whatever
// the order here: m_workingDirectory must stay declared before m_markedFolder, which is built from
// it.
Kolabrix::Kolabrix(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
    , m_about(new AboutBox(aboutTexts(), this))
    , m_workingDirectory(startFolder())
    , m_markedFolder(new MarkedFolder(m_workingDirectory, this))
{
    setObjectName(QStringLiteral("Kolabrix"));
    setWindowTitle(documentTitle(m_workingDirectory, windowTitleText()));
    // A copy of the palette with one role changed; child widgets inherit it, so the grey reaches
    // them too unless they set a colour of their own.
    QPalette grey = palette();
    grey.setColor(QPalette::Window, lightGrey());
    setPalette(grey);
    setAutoFillBackground(true);

    auto *banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("Banner"));
    banner->setPixmap(bannerImage());
    // A picture has no text for a screen reader to speak, so the banner is given the program's
    // name.
    banner->setAccessibleName(aboutProgram);

    TabMain = new QTabWidget(this);
    TabMain->setObjectName(QStringLiteral("TabMain"));
    TabMain->setAccessibleName(QStringLiteral("Settings"));
    TabMain->setUsesScrollButtons(false);
    // The pages go in empty and are filled afterwards: the tab widget shows its current page at
    // once, and a filled page would be laid out at a size it never has on screen. A page scrolls
    // on its own where the screen is too low for it, under the tab bar, which stays in view.
    TabMain->addTab(scrollingPage(), QStringLiteral("&File Options"));
    TabMain->addTab(scrollingPage(), QStringLiteral("Game Options &1"));
    TabMain->addTab(scrollingPage(), QStringLiteral("Game Options &2"));
    TabMain->addTab(scrollingPage(), QStringLiteral("&Background File"));
    TabMain->addTab(scrollingPage(), QStringLiteral("Sou&nd File"));
    // Runs before connectCommands connects currentChanged, so choosing this page triggers nothing.
    // Opening on page 1 and not on page 0 is also what leaves the folder and drive lists unfilled
    // at the start.
    TabMain->setCurrentIndex(1);
    // The indexes follow the order of the addTab calls above. A page inserted there shifts the
    // ones after it, and both these numbers and the current index must move along.
    buildFileOptionsTab(pageContent(TabMain->widget(0)));
    buildGameOptions1Tab(pageContent(TabMain->widget(1)));
    buildGameOptions2Tab(pageContent(TabMain->widget(2)));
    buildBackgroundTab(pageContent(TabMain->widget(3)));
    buildSoundTab(pageContent(TabMain->widget(4)));

    auto *layout = new QVBoxLayout(scrollingContent(this));
    m_mainLayout = layout;
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(banner, 0, Qt::AlignHCenter);
    // The tabs alone have a stretch factor, so they take the spare height while the banner keeps
    // its own.
    layout->addWidget(TabMain, 1);
    // The rows are made after the pages, and the settings file row before the command row; Tab
    // follows that order of creation.
    auto *foot = new QVBoxLayout;
    foot->addWidget(buildSettingsFileRow());
    foot->addWidget(buildCommandRow());
    keepInView(this, foot);

    // At least the documented 496 x 536, and as large as the largest page needs, so that no font
    // clips a caption and the window keeps its size from page to page.
    fitToContent(this, QSize(496, 536));
    // Centring needs the final size, so it comes after the fitting, which in turn needs the pages
    // filled.
    centreOnScreen(this);
    connectCommands();
    keepWorkSafe();
    // Ends by taking the controls' present values as the saved state, so it must follow every
    // builder that puts a default in. A default set after it would show the window as modified
    // before the user has typed anything.
    trackUnsavedChanges();
    // field() gives null for a setting that has no edit in m_fields. TxtWidth was put there by
    // buildGameOptions1Tab, and it lies on the page that is current.
    field(Setting::TxtWidth)->setFocus();
    exposeObjectNames(this);
    // Paint events go to the single child widgets, so a filter on this window alone would miss
    // theirs. One on the application sees them all, at the price of running for every event until
    // it is removed.
    qApp->installEventFilter(this);
}

// Waits for the first paint of any widget inside this window. Events also reach objects that are
// no widgets, so isWidgetType() has to come before the cast; the window() test leaves out paints
// of dialogs and other top-level windows.
bool Kolabrix::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        // Qt allows a filter to be removed while it runs. Removing it here makes the steps below
        // happen once and ends the cost of filtering every event.
        qApp->removeEventFilter(this);
        m_firstPaintDone = true;
        // Settings loaded before the paint make their window now, as a load does afterwards.
        if (!m_advancedAwaitingWindow.isEmpty())
            QTimer::singleShot(0, this, &Kolabrix::weaponSettings);
        // A zero timer runs only when control is back in the event loop, so the current paint is
        // finished before the long texts are laid out. If both timers are set, the advanced
        // settings window was queued first.
        if (!m_listsAwaitingPaint.isEmpty())
            QTimer::singleShot(0, this, &Kolabrix::setListsAwaitingPaint);
    }
    // The paint itself is not consumed: the filter only takes note of it, and the widget still
    // draws.
    return QWidget::eventFilter(watched, event);
}

// Putting the edit into m_fields is what makes it count as a setting: trackUnsavedChanges connects
// each edit found there, and singleLineSettings reads its text from there. Call it once for a
// setting, as a second call would replace the first edit in the table. It also must run before
// trackUnsavedChanges, or the new edit is not watched.
QLineEdit *Kolabrix::addField(Setting setting, QWidget *parent)
{
    QLineEdit *edit = makeSettingField(setting, parent, m_markedFolder);
    m_fields.insert(setting, edit);
    return edit;
}

// Leaves the folder list without a model and the drive list without entries; prepareDirectoryLists
// is called for that when the user turns to this page.
void Kolabrix::buildFileOptionsTab(QWidget *tab)
{
    QLineEdit *fileName = addField(Setting::TxtFilename, tab);

    // Keep this a direct child of `tab`: connectCommands recognises the page by comparing its
    // content with DirList's parent.
    DirList = new QListView(tab);
    DirList->setObjectName(QStringLiteral("DirList"));
    // A list view takes no name from its caption.
    DirList->setAccessibleName(QStringLiteral("Working directory"));
    DirList->setAccessibleDescription(settingInfo(Setting::DirList).help);
    LblDirectory = new QLabel(m_workingDirectory, tab);
    LblDirectory->setObjectName(QStringLiteral("LblDirectory"));
    LblDirectory->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A label normally demands the width of its whole text, so a long path would widen the page.
    // An explicit minimum lets the layout cut it short instead; it is 1 because 0 counts as no
    // minimum set.
    LblDirectory->setMinimumWidth(1);
    DrvList = new QComboBox(tab);
    DrvList->setObjectName(QStringLiteral("DrvList"));
    DrvList->setAccessibleName(QStringLiteral("Drive"));

    auto *grid = new QGridLayout(tab);
    grid->addWidget(makeSettingCaption(Setting::TxtFilename, fileName, tab), 0, 0);
    grid->addWidget(fileName, 0, 1);
    grid->addWidget(makeSettingHelp(Setting::TxtFilename, tab), 0, 2);
    grid->addWidget(makeSettingCaption(Setting::DirList, DirList, tab), 1, 0, 1, 2);
    grid->addWidget(LblDirectory, 2, 0, 1, 2);
    grid->addWidget(DirList, 3, 0, 1, 2);
    grid->addWidget(makeSettingHelp(Setting::DirList, tab), 3, 2);
    // On Linux a combo box is named by its caption; its own name is its current text ("/").
    grid->addWidget(makeCaption(QStringLiteral("&Drive:"), DrvList, tab), 4, 0);
    grid->addWidget(DrvList, 4, 1);
    // Fields and help share the spare width equally, and the folder list in row 3 gets the spare
    // height.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
}

// Columns are caption, field, help and, where a file can be chosen, a button. The rows are
// numbered by hand: 0 to 2, the yes/no choice in 3, 4 to 6, then the advanced settings button in
// 7.
void Kolabrix::buildGameOptions1Tab(QWidget *tab)
{
    auto *grid = new QGridLayout(tab);
    auto addRow = [&](int row, Setting setting) {
        QLineEdit *edit = addField(setting, tab);
        grid->addWidget(makeSettingCaption(setting, edit, tab), row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(makeSettingHelp(setting, tab), row, 2);
    };
    addRow(0, Setting::TxtWidth);
    addRow(1, Setting::TxtHeight);
    addRow(2, Setting::TxtFactor);

    auto *choice = new QWidget(tab);
    // The two options speak as one group.
    choice->setAccessibleName(settingInfo(Setting::OptBack).caption);
    auto *choiceRow = new QHBoxLayout(choice);
    choiceRow->setContentsMargins(0, 0, 0, 0);
    // Exactly one of the two is on, so a change to either also toggles OptBack[0]. The change
    // tracking relies on this: it connects to and reads OptBack[0] alone.
    auto *choiceGroup = new QButtonGroup(choice);
    const QStringList captions{QStringLiteral("&Yes"), QStringLiteral("N&o")};
    for (int i = 0; i < 2; ++i) {
        OptBack[i] = new QRadioButton(captions[i], choice);
        // The index is part of the name, giving "OptBack(0)" for Yes and "OptBack(1)" for No.
        OptBack[i]->setObjectName(QStringLiteral("OptBack(%1)").arg(i));
        OptBack[i]->setAccessibleDescription(settingInfo(Setting::OptBack).help);
        choiceGroup->addButton(OptBack[i]);
        choiceRow->addWidget(OptBack[i]);
    }
    // Yes is the default, set before tracking begins and so part of the first saved state.
    OptBack[0]->setChecked(true);
    grid->addWidget(makeSettingCaption(Setting::OptBack, OptBack[0], tab), 3, 0);
    grid->addWidget(choice, 3, 1);
    grid->addWidget(makeSettingHelp(Setting::OptBack, tab), 3, 2);

    addRow(4, Setting::TxtBackColour);
    // Each button after its field, so that Tab reaches the field first.
    addRow(5, Setting::TxtIntro);
    CmdIntro = makeButton(QStringLiteral("CmdIntro"), QStringLiteral("Select In&tro"), tab);
    grid->addWidget(CmdIntro, 5, 3);
    addRow(6, Setting::TxtEnd);
    Command1 = makeButton(QStringLiteral("Command1"), QStringLiteral("Select &End"), tab);
    grid->addWidget(Command1, 6, 3);
    CmdWeaponSettings = makeButton(QStringLiteral("CmdWeaponSettings"),
                                   QStringLiteral("A&dvanced Settings"), tab);
    grid->addWidget(CmdWeaponSettings, 7, 0, 1, 2, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    // Row 8 is empty and takes the spare height, which keeps the rows above it together at the
    // top.
    grid->setRowStretch(8, 1);
}

void Kolabrix::buildGameOptions2Tab(QWidget *tab)
{
    auto *grid = new QGridLayout(tab);
    // The weapon frame rate stands above the weapon step rate, unlike their record order.
    const QList<Setting> rates{Setting::TxtBallFrameRate,      Setting::TxtBallStepRate,
                               Setting::TxtCharacterFrameRate, Setting::TxtCharacterStepRate,
                               Setting::TxtWeaponFrameRate,    Setting::TxtWeaponStepRate};
    for (int row = 0; row < rates.size(); ++row) {
        QLineEdit *edit = addField(rates[row], tab);
        edit->setMaximumWidth(60);
        grid->addWidget(makeSettingCaption(rates[row], edit, tab), row, 0);
        grid->addWidget(edit, row, 1);
    }
    // One help text serves all six rates: it starts in row 0 and spans as many rows as the list
    // has entries.
    grid->addWidget(makeSettingHelp(Setting::TxtBallFrameRate, tab), 0, 2, int(rates.size()), 1);

    // Counted from the list, so a new rate moves everything below it. With six rates the level
    // field is in row 6, its button in row 7 and the empty stretching row is 8.
    const int levelRow = int(rates.size());
    QLineEdit *level = addField(Setting::TxtLevelFile, tab);
    grid->addWidget(makeSettingCaption(Setting::TxtLevelFile, level, tab), levelRow, 0);
    grid->addWidget(level, levelRow, 1);
    grid->addWidget(makeSettingHelp(Setting::TxtLevelFile, tab), levelRow, 2);
    CmdChooseLevel = makeButton(QStringLiteral("CmdChooseLevel"), QStringLiteral("&Choose Level"),
                                tab);
    grid->addWidget(CmdChooseLevel, levelRow + 1, 0, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(levelRow + 2, 1);
}

// Made in the order Tab visits them: each field before its buttons, the page's command last.
void Kolabrix::buildBackgroundTab(QWidget *tab)
{
    // Not made by addField, so it is not in m_fields; its document's modified flag tells whether
    // it was changed. The same holds for the sound list.
    TxtBackgrounds = makeListText(Setting::TxtBackgrounds, QStringLiteral("Background List"), tab);
    new ListMarks(TxtBackgrounds, ListMarks::List::Backgrounds, m_markedFolder, this);
    CmdAddBackground = makeButton(QStringLiteral("CmdAddBackground"), QStringLiteral("A&dd File"),
                                  tab);
    QLineEdit *listName = addField(Setting::TxtBackgroundFile, tab);
    markListFileName(listName, Setting::TxtBackgroundFile, TxtBackgrounds, m_markedFolder);
    // Unlike its caption, and unlike the tab, the name says that this file holds the list.
    listName->setAccessibleName(QStringLiteral("Background List File"));
    CmdSelectBack = makeButton(QStringLiteral("CmdSelectBack"), QStringLiteral("Select Fil&e"),
                               tab);
    CmdSelectBack->setAccessibleName(QStringLiteral("Select Background List File"));
    CmdBuildBack = makeButton(QStringLiteral("CmdBuildBack"),
                              QStringLiteral("Build Back&ground File"), tab);

    // Position on screen does not decide the Tab order here: "Add File" stands above the list, yet
    // Tab reaches the list first because it was made first.
    auto *left = new QVBoxLayout;
    left->addWidget(CmdAddBackground, 0, Qt::AlignLeft);
    left->addWidget(TxtBackgrounds, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(makeSettingHelp(Setting::TxtBackgrounds, tab));
    right->addWidget(CmdBuildBack);
    right->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CmdSelectBack);
    bottom->addWidget(makeSettingCaption(Setting::TxtBackgroundFile, listName, tab));
    bottom->addWidget(listName, 1);

    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
}

// Made in the order Tab visits them: each field before its buttons, the page's command last.
void Kolabrix::buildSoundTab(QWidget *tab)
{
    TxtSoundFile = makeListText(Setting::TxtSoundFile, QStringLiteral("Sound List"), tab);
    new ListMarks(TxtSoundFile, ListMarks::List::Sounds, m_markedFolder, this);
    // Not a setting: it is missing from m_fields, so typing here does not mark the window as
    // modified.
    TxtCurrentSound = new QLineEdit(tab);
    TxtCurrentSound->setObjectName(QStringLiteral("TxtCurrentSound"));
    TxtCurrentSound->setAccessibleName(QStringLiteral("Current Sound"));
    CmdSelectSoundFile = makeButton(QStringLiteral("CmdSelectSoundFile"),
                                    QStringLiteral("Select Fil&e"), tab);
    CmdSelectSoundFile->setAccessibleName(QStringLiteral("Select Current Sound"));

    auto *events = new QGridLayout;
    events->setVerticalSpacing(2);
    events->addWidget(TxtCurrentSound, 0, 0, 1, 2);
    // Mnemonics that no other control of this page or of the window around it uses.
    const QList<QString> &captions = soundEventCaptions();
    const QString letters = QStringLiteral("tPrwDGuv");
    // The captions and the letters are both read by the button's index, so each needs at least as
    // many entries as CmdSoundType, which has eight. Button 0 takes the letter "t" and goes into
    // row 1, under the current sound; button 7 takes "v" and goes into row 8.
    for (int i = 0; i < int(CmdSoundType.size()); ++i) {
        CmdSoundType[i] = makeButton(QStringLiteral("CmdSoundType(%1)").arg(i),
                                     withMnemonic(captions[i], letters[i]), tab);
        events->addWidget(CmdSoundType[i], i + 1, 0);
    }
    events->addWidget(CmdSelectSoundFile, 1, 1);
    // With eight buttons in rows 1 to 8, this is the empty row 9, which keeps them from spreading
    // apart.
    events->setRowStretch(int(CmdSoundType.size()) + 1, 1);

    QLineEdit *listName = addField(Setting::TxtSoundFilename, tab);
    markListFileName(listName, Setting::TxtSoundFilename, TxtSoundFile, m_markedFolder);
    listName->setAccessibleName(QStringLiteral("Sound List File"));
    CmdSelectSound = makeButton(QStringLiteral("CmdSelectSound"), QStringLiteral("Sele&ct File"),
                                tab);
    CmdSelectSound->setAccessibleName(QStringLiteral("Select Sound List File"));
    CmdBuildSound = makeButton(QStringLiteral("CmdBuildSound"),
                               QStringLiteral("Build S&ound File"), tab);

    auto *top = new QHBoxLayout;
    top->addWidget(TxtSoundFile, 1);
    top->addLayout(events);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CmdSelectSound);
    bottom->addWidget(makeSettingCaption(Setting::TxtSoundFilename, listName, tab));
    bottom->addWidget(listName, 1);
    bottom->addWidget(CmdBuildSound);

    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
}

// The file name is kept apart from the settings: it is not in m_fields, so changing it does not
// count as unsaved work. On screen the buttons stand to the left of it, although Tab comes to it
// first.
QWidget *Kolabrix::buildSettingsFileRow()
{
    auto *row = new QWidget(this);
    // The file name before the two buttons that use it, for Tab.
    TxtSettingsFile = new QLineEdit(defaultSettingsFileName(), row);
    TxtSettingsFile->setObjectName(QStringLiteral("TxtSettingsFile"));
    CmdLoadSettings = makeButton(QStringLiteral("CmdLoadSettings"),
                                 QStringLiteral("&Load Settings"), row);
    CmdSave = makeButton(QStringLiteral("CmdSave"), QStringLiteral("&Save Settings"), row);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CmdLoadSettings);
    layout->addWidget(CmdSave);
    layout->addWidget(TxtSettingsFile, 1);
    layout->addWidget(makeCaption(QStringLiteral("Settings File"), TxtSettingsFile, row));
    return row;
}

// The buttons are made in the order they are laid out, so Tab runs through them from left to
// right. The caller places the returned row in its own layout.
QWidget *Kolabrix::buildCommandRow()
{
    auto *row = new QWidget(this);
    CmdAbout = makeButton(QStringLiteral("CmdAbout"), QStringLiteral("&About"), row);
    CmdBuild = makeButton(QStringLiteral("CmdBuild"), QStringLiteral("Build &HTML"), row);
    CmdBuildAll = makeButton(QStringLiteral("CmdBuildAll"), QStringLiteral("Bu&ild All"), row);
    CmdLaunch = makeButton(QStringLiteral("CmdLaunch"), QStringLiteral("Launch &Kolabrix"), row);
    CmdExit = makeButton(QStringLiteral("CmdExit"), QStringLiteral("E&xit"), row);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *button : {CmdAbout, CmdBuild, CmdBuildAll, CmdLaunch, CmdExit})
        layout->addWidget(button);
    return row;
}

// Every control used here must already exist, as connecting through an unset pointer fails, so
// this runs after all pages and both rows are built.
void Kolabrix::connectCommands()
{
    connect(CmdBuild, &QPushButton::clicked, this, &Kolabrix::CmdBuild_Click);
    connect(CmdBuildAll, &QPushButton::clicked, this, &Kolabrix::CmdBuildAll_Click);
    connect(CmdLaunch, &QPushButton::clicked, this, &Kolabrix::CmdLaunch_Click);
    connect(CmdExit, &QPushButton::clicked, this, &Kolabrix::CmdExit_Click);
    // With m_about as the context object, Qt drops the connection if that box is destroyed, and
    // the lambda cannot run on a deleted one.
    connect(CmdAbout, &QPushButton::clicked, m_about, [this] { m_about->show(CmdAbout); });
    connect(CmdSave, &QPushButton::clicked, this, &Kolabrix::CmdSave_Click);
    connect(CmdLoadSettings, &QPushButton::clicked, this, &Kolabrix::CmdLoadSettings_Click);
    connect(CmdWeaponSettings, &QPushButton::clicked, this, &Kolabrix::CmdWeaponSettings_Click);
    connect(CmdIntro, &QPushButton::clicked, this, &Kolabrix::CmdIntro_Click);
    connect(Command1, &QPushButton::clicked, this, &Kolabrix::Command1_Click);
    connect(CmdChooseLevel, &QPushButton::clicked, this, &Kolabrix::CmdChooseLevel_Click);
    connect(CmdAddBackground, &QPushButton::clicked, this, &Kolabrix::CmdAddBackground_Click);
    connect(CmdSelectBack, &QPushButton::clicked, this, &Kolabrix::CmdSelectBack_Click);
    connect(CmdBuildBack, &QPushButton::clicked, this, &Kolabrix::CmdBuildBack_Click);
    connect(CmdSelectSoundFile, &QPushButton::clicked, this,
            &Kolabrix::CmdSelectSoundFile_Click);
    // The index is captured by value: each button keeps its own number, and a reference to `i`
    // would be dangling once the loop is over.
    for (int i = 0; i < int(CmdSoundType.size()); ++i)
        connect(CmdSoundType[i], &QPushButton::clicked, this, [this, i] { CmdSoundType_Click(i); });
    connect(CmdSelectSound, &QPushButton::clicked, this, &Kolabrix::CmdSelectSound_Click);
    connect(CmdBuildSound, &QPushButton::clicked, this, &Kolabrix::CmdBuildSound_Click);
    // The page is recognised by its content and not by index 0, so moving the tab does not break
    // it. The call is made on every switch to the page, not just the first.
    connect(TabMain, &QTabWidget::currentChanged, this, [this](int index) {
        if (pageContent(TabMain->widget(index)) == DirList->parentWidget())
            prepareDirectoryLists();
    });
    // The shortcuts are tied to the buttons, not to slots of their own, so saving and leaving have
    // one route each. Qt takes Qt::CTRL as the Command key on macOS.
    clickOnShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_S), CmdSave);
    clickOnShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_Q), CmdExit);
}

} // namespace kolabrix::config
