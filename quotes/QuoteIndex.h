// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteKind.h"

#include <QtGlobal>

#include <memory>

namespace runtime {
class ByteFile;
} // namespace runtime

// Where the quotations of one file begin, in the order of a walk
// (QuoteWalker): what an even pick needs to choose one quotation of many
// with the same chance. Taken from the cache of quote files when that holds
// a sound entry for the file as it is now; else the file is walked, which
// also leaves an entry for the next pick. A cache that cannot serve costs
// time, never a wrong or failed pick.
class QuoteIndex
{
public:
    QuoteIndex(runtime::ByteFile &file, QuoteKind::Kind kind);
    ~QuoteIndex();
    QuoteIndex(const QuoteIndex &) = delete;
    QuoteIndex &operator=(const QuoteIndex &) = delete;

    // The number of quotations.
    qint64 count();
    // The offset where quotation i, counted from 0, begins.
    qint64 begin(qint64 i);

    class Entry;

private:
    void load();
    qint64 walkTo(qint64 i);

    runtime::ByteFile &m_file;
    QuoteKind::Kind m_kind;
    std::unique_ptr<Entry> m_entry;
    bool m_loaded = false;
    qint64 m_count = -1;
};
