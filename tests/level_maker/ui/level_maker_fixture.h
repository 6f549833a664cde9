#pragma once

#include "level_maker_window.h"
#include "scripted_prompter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

namespace kolabrix::level_maker::testing {

// Points "Build" and "Load" at `path` through "Choose File".
void chooseScenario(KolabrixLevelMaker &window, ScriptedPrompter &script, const QString &path);

// The levels text as the scenario file sees it: its lines joined by CR LF.
QString levelsText(const KolabrixLevelMaker &window);

// The texts of the message boxes shown, in order.
QStringList messageTexts(const ScriptedPrompter &script);

// What Load asks before it replaces unsaved work.
QString loadQuestion();

// Lets windows closed from their frame go, as the event loop would.
void deleteClosedWindows();

} // namespace kolabrix::level_maker::testing
