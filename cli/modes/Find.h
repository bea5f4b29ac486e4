// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteSources.h"

#include <QRegularExpression>

namespace cli {

struct FindOptions
{
    QuoteSources sources;
    // A valid expression; case-insensitive for --ignore-case.
    QRegularExpression pattern;
};

// --find: every quotation of the sources that the pattern matches, as
// fortune's -m gives them: on stdout each, as --print gives it, followed by
// a line "%"; on stderr, before the first match of each file, a line
// "(PATH)" and a line "%". It streams: each quotation is read, matched and
// printed before the next, so memory stays flat however large the files.
// Returns 0 when a quotation matched, 1 when none did or a file failed.
int find(const FindOptions &options);

} // namespace cli
