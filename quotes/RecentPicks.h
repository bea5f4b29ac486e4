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
class RecentPicks
{
public:
    // The picks kept, and kept away from: the last ten, or for sources of
    // fewer than twenty quotations, the last half of their number.
    static constexpr int kept = 10;
    static constexpr int fewQuotations = 20;

    // The places to keep away from, for sources of quotations quotations
    // (counted up to fewQuotations), the latest last.
    static QList<QuotePlace> toAvoid(qint64 quotations);

    // Adds the place of a pick, dropping the oldest beyond kept.
    static void remember(const QuotePlace &place);

    // The file, for tests and messages.
    static QString path();

private:
    static QList<QuotePlace> read();
};
