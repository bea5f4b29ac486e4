// SPDX-License-Identifier: GPL-3.0-or-later
#include "SourceNames.h"

#include "runtime/UserPaths.h"

namespace cli {

namespace {
// Turns a name from the command line into the paths it stands for, trying the cheapest reading
// first: a path of its own, then the word for the whole folder, then the working folder, then
// fortune's folder and its off/ folder. The folder's location comes from one static string that
// setOverride() writes and path() reads at each call, so a change takes effect from the next
// lookup on.
QString & override()
{
    static QString path;
    return path;
}

// Whether a name says where it is, rather than naming a collection.
bool isOwnPath(const QString &given)
{
    return given.startsWith(QLatin1Char('/')) || given.startsWith(QLatin1String("./"))
           || given.startsWith(QLatin1String("../")) || given.startsWith(QLatin1String("~/"))
           || given == QLatin1String(".") || given == QLatin1String("..");
}
} // namespace

QString FortuneFolder::path()
{
    return override().isEmpty() ? QStringLiteral("/usr/share/games/fortunes") : override();
}

QString FortuneFolder::offensivePath()
{
    return path() + QStringLiteral("/off");
}

void FortuneFolder::setOverride(const QString &path)
{
    override() = path;
}

NamedSource lookUpSource(const QString &given, Offensive offensive)
{
    const QString here = runtime::resolveCommandLinePath(given);
    if (isOwnPath(given))
        return {{here}, {}};
    // Tested before the working folder, so a file there called "all" is reached only as "./all".
    if (given == QLatin1String(allCollections)) {
        switch (offensive) {
        case Offensive::Usual:
            return {{FortuneFolder::path()}, {}};
        case Offensive::Only:
            return {{FortuneFolder::offensivePath()}, {}};
        case Offensive::Both:
            // Without an off/ folder the answer shrinks to the one path. The main folder itself is
            // returned unchecked.
            if (!runtime::exists(FortuneFolder::offensivePath()))
                return {{FortuneFolder::path()}, {}};
            return {{FortuneFolder::path(), FortuneFolder::offensivePath()}, {}};
        }
    }
    // Something in the working folder wins whatever offensive says, even with Offensive::Only.
    if (runtime::exists(here))
        return {{here}, {}};
    const QString usual = FortuneFolder::path() + QLatin1Char('/') + given;
    const QString offensiveOne = FortuneFolder::offensivePath() + QLatin1Char('/') + given;
    NamedSource named;
    named.searched << here;
    switch (offensive) {
    case Offensive::Usual:
        named.searched << usual << offensiveOne;
        // The first hit ends the search: de/zitate gives /usr/share/games/fortunes/de/zitate if
        // that exists, else /usr/share/games/fortunes/off/de/zitate.
        for (const QString &collection : {usual, offensiveOne}) {
            if (runtime::exists(collection))
                return {{collection}, {}};
        }
        break;
    case Offensive::Only:
        named.searched << offensiveOne;
        if (runtime::exists(offensiveOne))
            named.paths << offensiveOne;
        break;
    case Offensive::Both:
        named.searched << usual << offensiveOne;
        // Unlike the usual case this goes on after a hit, so a name in both folders gives two
        // paths.
        for (const QString &collection : {usual, offensiveOne}) {
            if (runtime::exists(collection))
                named.paths << collection;
        }
        break;
    }
    // One hit is enough to count as found, so exactly one of the two lists is filled and a caller
    // can tell the outcome from either.
    if (!named.paths.isEmpty())
        named.searched.clear();
    return named;
}

} // namespace cli
