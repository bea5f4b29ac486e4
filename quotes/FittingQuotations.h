// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteSources.h"

#include <QList>

#include <optional>
#include <vector>

// Which quotations of a pick's files fit its limits, kept in the cache of
// quote files once a count has found them: a later pick with the same
// limits from the same files, unchanged, then passes over a draw that does
// not fit without reading it, and counts out without walking the measures
// of every file. Kept only where they are few (mostKept), as they are for
// a limit that few quotations meet; one record for each set of files and
// limits, the latest ones kept (mostRecords).
//
// A record is trusted on the stamp of every file (runtime::FileStamp) and
// a check of its bytes; what does not hold is not used, and the next count
// writes it anew. The quotation a pick lands on is still read and must fit.
class FittingQuotations
{
public:
    // A quotation that fits: where it begins, how many starts of the
    // byte-position pick give it, and its number in the file's order as
    // QuoteIndex::begin() counts them (-1 where that is not known).
    struct Fitting
    {
        qint64 begin = 0;
        qint64 starts = 0;
        qint64 number = -1;
    };

    static constexpr qint64 mostKept = 16384;
    static constexpr qsizetype mostRecords = 32;

    // The record for these files (as listed, in the pick's order) and
    // limits; none where no sound one serves them as they are now.
    static std::optional<FittingQuotations> find(const QList<QuoteSources::File> &files, const PickOptions &options);
    // Keeps fitting, a list for each file in the order the count went, for
    // these files and limits; nothing where they are more than mostKept.
    // Never throws: a record that cannot be written is not kept.
    static void keep(const QList<QuoteSources::File> &files, const PickOptions &options,
                     const std::vector<std::vector<Fitting>> &fitting);
    // The record for these files and limits goes.
    static void forget(const QList<QuoteSources::File> &files, const PickOptions &options);

    // The fitting quotations of the file of that place among the files, in
    // the order the count went.
    const std::vector<Fitting> &of(size_t file) const { return m_fitting.at(file); }
    // Whether the quotation of that number fits; none where the record
    // cannot tell.
    std::optional<bool> fits(size_t file, qint64 number) const;

private:
    std::vector<std::vector<Fitting>> m_fitting;
    // Each file's fitting numbers in order; a file that has one not known
    // is not numbered.
    std::vector<std::vector<qint64>> m_numbers;
    std::vector<bool> m_numbered;
};
