#pragma once

#include "field_texts.h"

#include <QList>

#include <array>

namespace kolabrix::level_maker {

// The 26 values of a level line, in line order. The label names each value's type and name in
// the game.
inline constexpr int levelFieldCount = 26;
const std::array<FieldTexts, levelFieldCount> &levelFields();

// 556556 stands for "random" in the level fields that pick a direction, a background or a sound.
inline constexpr int randomChoice = 556556;

// Which fields stand on which tab of the Add Level window, top to bottom. The ball-drop fields
// are exactly those on the second tab.
const QList<int> &generalTabFields();
const QList<int> &ballDropTabFields();
bool isBallDropField(int index);

// The six values of a ball line, in line order: x, y, size, initial velocity, horizontal
// direction, ball type.
inline constexpr int ballFieldCount = 6;
const std::array<FieldTexts, ballFieldCount> &ballFields();

// The scenario header values, in the order of the file's lines 2 to 6.
enum class HeaderField { TypeFile, Author, Title, StartingLives, BonusLives };
inline constexpr int headerFieldCount = 5;
const FieldTexts &headerField(HeaderField field);

} // namespace kolabrix::level_maker
