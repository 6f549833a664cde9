/*
 * Searches a text fed line by line for a level name: feed keeps the latest match, and outcome puts
 * damage before any match.
 */
#include "level_lookup.h"

#include "level_lines.h"

namespace kolabrix::level_maker {

namespace {

constexpr int nameField = 2;

} // namespace

LevelLookup::LevelLookup(const QString &name)
    : m_name(name)
{
}

void LevelLookup::feed(QStringView line)
{
    // Once damaged, further lines are skipped, as no match could change the outcome.
    if (m_damaged || !isLevelLine(line))
        return;
    const std::optional<QStringView> name = fieldAt(stripTag(line), nameField);
    if (!name) {
        m_damaged = true;
        return;
    }
    if (*name == m_name) {
        m_found = true;
        m_match = line.toString();
    }
}

LevelLookup::Outcome LevelLookup::outcome() const
{
    if (m_damaged)
        return Outcome::DamagedLine;
    return m_found ? Outcome::Found : Outcome::NoMatch;
}

} // namespace kolabrix::level_maker
