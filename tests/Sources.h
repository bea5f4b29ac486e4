// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteSources.h"

#include <QStringList>

#include <optional>

// The sources of the files and folders at paths, none with a share of its
// own, as a command line naming each with --quotes gives them; maxLines 0:
// any length.
inline QuoteSources sourcesOf(const QStringList &paths, int maxLines = 0)
{
    QList<QuoteSources::Source> sources;
    for (const QString &path : paths)
        sources << QuoteSources::Source{path, std::nullopt};
    PickOptions options;
    options.maxLines = maxLines;
    return QuoteSources(sources, options);
}
