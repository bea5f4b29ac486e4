// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuotePlace.h"

#include <QList>

// The memory of recent picks, in $XDG_STATE_HOME/Tellomir/recent-picks: where
// the last picks were, never their text, shared by every run and mode and
// the window, so that a quotation shown or signed is not picked again soon.
// It only ever narrows a pick: a memory that is missing, unreadable,
// corrupt, foreign or not writable costs at most one line on stderr in a
// run, and the pick goes on as if there were none.
namespace RecentPicks {
// The picks kept, and kept away from: the last ten, or for sources of
// fewer than twenty quotations, the last half of their number.
constexpr int kept = 10;
constexpr int fewQuotations = 20;

// The places to keep away from, for sources of quotations quotations
// (counted up to fewQuotations), the latest last.
QList<QuotePlace> toAvoid(qint64 quotations);

// Adds the place of a pick, dropping the oldest beyond kept.
void remember(const QuotePlace &place);

// The file, for tests and messages.
QString path();
} // namespace RecentPicks
