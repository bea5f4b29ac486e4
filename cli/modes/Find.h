// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteSources.h"

#include <QRegularExpression>

namespace cli {

struct FindOptions
{
    QuoteSources sources;
    // A valid expression, its ^ and $ at every line; case-insensitive for
    // --ignore-case.
    QRegularExpression pattern;
};

// --find: every quotation of the sources that the pattern matches, as
// fortune's -m gives them: on stdout each, as --print gives it, followed by
// its file's separator line ("%", or the one a collection's index names);
// on stderr, before the first match of each file, a line "(PATH)" and that
// separator line. It streams: each quotation is read, matched and
// printed before the next, so memory stays flat however large the files.
// The pattern's ^ and $ match at every line, as fortune's do. Returns 0
// when a quotation matched, 1 when none did or a file failed, and 2 where
// the expression engine gives up on a quotation (too much backtracking),
// which one line on stderr names, with the file: a search that cannot be
// told is no answer.
int find(const FindOptions &options);

} // namespace cli
