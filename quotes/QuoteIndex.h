// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/Quote.h"
#include "quotes/QuoteKind.h"
#include "quotes/QuoteMeasures.h"

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace runtime {
class ByteFile;
} // namespace runtime

// Where the quotations of one file begin, in the order of a walk
// (QuoteWalker): what an even pick needs to choose one quotation of many
// with the same chance. Taken from the cache of quote files when that holds
// a sound entry for the file as it is now; else the file is walked, which
// also leaves an entry for the next pick. A cache that cannot serve costs
// time, never a wrong or failed pick.
//
// An entry is trusted on what the system promises of the file: the same
// device and number, size, and modification and change times to the
// nanosecond (runtime::FileStamp). No program can set a change time back,
// so a file rewritten in place is told apart however its other times are
// put back. What the stamp cannot tell, an entry spoiled after it was
// written, is told by what the pick reads anyway: each offset handed out
// must begin a quotation, in order with its neighbours, and a quotation
// chosen by its kept measures must have them.
//
// The entry also keeps what belongs to the file (its kind, its rot13 flag,
// its encoding where it is not UTF-8), and, once a limit has asked for
// them, the measures of every quotation (QuoteMeasures), so that a pick
// with limits reads no quotation but the one it shows.
//
// The cache keeps under maxCacheBytes: whenever an entry is written,
// entries whose file is gone or has changed go, the leftovers of writers
// that were killed go, and then the entries used longest ago, until the
// rest fit.
class QuoteIndex
{
public:
    QuoteIndex(runtime::ByteFile &file, QuoteKind::Kind kind);
    ~QuoteIndex();
    QuoteIndex(const QuoteIndex &) = delete;
    QuoteIndex &operator=(const QuoteIndex &) = delete;

    static constexpr qint64 maxCacheBytes = qint64(1024) * 1024 * 1024;
    // Another bound for the rest of the run, as a test's small cache.
    static void setCacheBound(qint64 bytes);

    // The number of quotations.
    qint64 count();
    // Whether a sound cache entry serves the index.
    bool isCached() const { return m_entry != nullptr; }
    // The offset where quotation i, counted from 0, begins.
    qint64 begin(qint64 i);
    // The quote of the file whose quote text is text (Quote::read), with
    // the file's facts from its entry.
    Quote quote(QByteArray text);

    // One quotation in the order of QuoteWalker's whole counts: where it
    // begins, how many starts of the byte-position pick give it, and its
    // measures (QuoteMeasures::beyondAll() for one longer than any pick
    // shows).
    struct Measured
    {
        qint64 begin = 0;
        qint64 starts = 0;
        QuoteMeasures measures;
    };
    // Visits every quotation with its measures: from the entry where it
    // holds them and trustCache is set, else by reading each from the file,
    // and then kept in the entry. False when the entry failed part of the
    // way (it is gone then): what was visited counts for nothing, and a
    // walk with trustCache unset gives the whole. Throws runtime::Failure
    // where the file cannot be read.
    // measure unset: no quotation is read, their measures are left at 0,
    // and nothing is kept.
    // The quotations come in blocks, in order.
    using Block = std::vector<Measured>;
    bool walkMeasured(const std::function<void(const Block &)> &visit, bool trustCache = true, bool measure = true);
    // The entry did not hold for the file: it goes, and the next pick makes
    // a sound one.
    void dropEntry();
    // The numbers, as begin() counts them, of the quotations that begin at
    // begins, from a sound entry; none without one, for a file of more
    // than mostNumbered quotations, or where one begins at no place the
    // entry keeps.
    std::optional<std::vector<qint64>> numbersOf(const std::vector<qint64> &begins);
    static constexpr qint64 mostNumbered = qint64(1) << 22;

    // The kind that a sound entry of the file keeps, so that a listing need
    // not read the file's head; none without such an entry.
    static std::optional<QuoteKind::Kind> knownKind(runtime::ByteFile &file);
    // The count of the file at path where this run has read its sound
    // entry already: a look at the file's stamp, without opening it.
    static std::optional<qint64> knownCount(const QString &path, QuoteKind::Kind kind);

    class Entry;

private:
    void load();
    qint64 walkTo(qint64 i);
    bool readMeasures(const std::function<void(const Block &)> &visit);
    void measureAndKeep(const std::function<void(const Block &)> &visit);

    runtime::ByteFile &m_file;
    QuoteKind::Kind m_kind;
    std::unique_ptr<Entry> m_entry;
    bool m_loaded = false;
    qint64 m_count = -1;
    std::optional<Quote::FileFacts> m_facts;
};
