#pragma once

#include <QString>
#include <QStringView>

namespace kolabrix::level_maker {

// Finds the level line whose name (field 2 after the tag) equals a typed name exactly, letter
// case and blanks included. Only level lines count. The lines are fed in the text's order, and
// the last match wins. A level line with fewer than three fields anywhere in the text spoils the
// whole lookup.
class LevelLookup
{
public:
    enum class Outcome { Found, NoMatch, DamagedLine };

    explicit LevelLookup(const QString &name);

    void feed(QStringView line);
    bool damaged() const { return m_damaged; }

    Outcome outcome() const;
    const QString &match() const { return m_match; }

private:
    QString m_name;
    QString m_match;
    bool m_found = false;
    bool m_damaged = false;
};

} // namespace kolabrix::level_maker
