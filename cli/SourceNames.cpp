// SPDX-License-Identifier: GPL-3.0-or-later
#include "SourceNames.h"

#include "runtime/UserPaths.h"

namespace cli {

namespace {
QString & override()
{
    static QString path;
    return path;
}
} // namespace

QString FortuneFolder::path()
{
    return override().isEmpty() ? QStringLiteral("/usr/share/games/fortunes") : override();
}

void FortuneFolder::setOverride(const QString &path)
{
    override() = path;
}

QString lookUpSource(const QString &given)
{
    const QString here = runtime::resolveCommandLinePath(given);
    if (runtime::exists(here) || given.contains(QLatin1Char('/')))
        return here;
    for (const QString &folder : {FortuneFolder::path(), FortuneFolder::path() + QStringLiteral("/off")}) {
        const QString collection = folder + QLatin1Char('/') + given;
        if (runtime::exists(collection))
            return collection;
    }
    return here;
}

} // namespace cli
