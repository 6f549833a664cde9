/*
 * Reduces the findings of pageCodeFromOutside to their places; the contains test drops repeats and
 * leaves the first occurrence in its position.
 */
#include "code_origin.h"

#include "page_code.h"
#include "paths.h"

namespace kolabrix::play {

QStringList codeFromOutside(const QString &folder, const QString &pageName)
{
    QStringList places;
    for (const check::OutsideCode &code : check::pageCodeFromOutside(joinPath(folder, pageName))) {
        if (!places.contains(code.where))
            places.append(code.where);
    }
    return places;
}

} // namespace kolabrix::play
