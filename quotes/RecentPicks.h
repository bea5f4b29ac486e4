// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuotePlace.h"

#include <QList>
#include <QString>

#include <memory>

namespace runtime {
class KeptRecord;
}

// The memory of recent picks, in $XDG_STATE_HOME/Tellomir/recent-picks: where
// the last picks were, never their text, shared by every run and mode and
// the window, so that a quotation shown or signed is not picked again soon.
// It only ever narrows a pick: a memory that is missing, unreadable,
// corrupt, foreign or not writable costs at most one line on stderr in a
// run, and the pick goes on as if there were none. One object serves one
// pick: the file is opened once, read, and rewritten in place with the
// pick's place.
class RecentPicks
{
public:
    // The picks kept, and kept away from in each source: the last ten, or
    // for sources of fewer than twenty quotations, the last half of their
    // number. Ten are kept for each file, so that a file whose share the
    // picks from others fill keeps its own ten, up to keptInAll.
    static constexpr int kept = 10;
    static constexpr int fewQuotations = 20;
    static constexpr int keptInAll = 60;

    RecentPicks();
    ~RecentPicks();
    RecentPicks(const RecentPicks &) = delete;
    RecentPicks &operator=(const RecentPicks &) = delete;

    // The places of the last picks, the latest last.
    const QList<QuotePlace> &places() const { return m_places; }

    // How many of its latest picks a source of quotations quotations
    // (counted up to fewQuotations) keeps away from.
    static int keptFor(qint64 quotations);

    // Adds the place of a pick, dropping its file's oldest beyond kept, and
    // the oldest of all beyond keptInAll.
    void remember(const QuotePlace &place);

    // The file, for tests and messages.
    static QString path();

private:
    std::unique_ptr<runtime::KeptRecord> m_file;
    QList<QuotePlace> m_places;
};
