// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteKind.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <memory>

namespace runtime {
class ByteFile;
} // namespace runtime
class QuoteSources;

// One quotation of a file as the picks see it, by offsets counted from 0.
struct WalkedQuotation
{
    // Where the pick's quote text of it begins: just after the separator
    // before it (for a collection, after the line of "%"), or 0. The place
    // an even pick reads it from, and the place the memory of recent picks
    // keeps.
    qint64 begin = 0;
    // Where its own bytes end: before the separator after it, or before the
    // line break of its last line in a collection.
    qint64 end = 0;
    // How many random starts of the byte-position pick give it.
    qint64 starts = 0;
};

// Goes through every quotation of a file, in file order, as the picks
// define them: for the kinds that separate by a line of one space, one for
// each place a byte-position pick can begin to show (so every quotation a
// pick can show, and no other); for collections, each quotation that holds
// more than blanks, lines of "%" in a row passed over. The quotation that
// the starts past the last separator wrap round to comes last, when its
// count is whole. Reads the file once
// from its start, in growing pieces, keeping only offsets: memory stays
// flat however large the file is.
class QuoteWalker
{
public:
    // The order of the quotations given: in the file's, or with the one the
    // wrapping starts show held back to the end, so that every count of
    // starts is whole when it is given.
    enum class Order { File, WholeCounts };
    QuoteWalker(runtime::ByteFile &file, QuoteKind::Kind kind, Order order = Order::WholeCounts);
    ~QuoteWalker();
    QuoteWalker(const QuoteWalker &) = delete;
    QuoteWalker &operator=(const QuoteWalker &) = delete;

    // The next quotation; false when the file holds no more.
    bool next(WalkedQuotation &quotation);

    // From now on the walk keeps the bytes it reads of each quotation of a
    // collection, so that quoteText() gives them without reading them
    // again.
    void keepTexts();
    // The quote text of the quotation next() gave last, as
    // QuoteGrammar::quoteTextFrom() gives it. Throws runtime::Failure as
    // that does.
    QByteArray quoteText(const WalkedQuotation &quotation);

private:
    class Scanner;
    bool nextSpaceLine(WalkedQuotation &quotation);
    // Reads on until a quotation is closed by the separator after it, or
    // to the end of the file.
    void readToNextClose();
    bool nextInCollection(WalkedQuotation &quotation);
    // At the file's end: the first quotation, held back to take the starts
    // that wrap round to it, given once.
    bool giveHeld(WalkedQuotation &quotation);

    runtime::ByteFile &m_file;
    QuoteKind::Kind m_kind;
    bool m_holdTarget;
    // Whether the separator lines are empty ones (QuoteGrammar::separates),
    // asked once: a walk asks for every line.
    bool m_emptyLines;
    qint64 m_textStart; // after a byte order mark
    std::unique_ptr<Scanner> m_scanner;
    // The space-line kinds: quotations whose end is not found yet, and the
    // place where the last separator that counts began.
    struct Open
    {
        WalkedQuotation quotation;
        // Where the pick goes on from it when it is blank: the quotation
        // after the separator that ends it; -1 round to the first.
        qint64 successor = -1;
    };
    std::deque<Open> m_open;
    std::deque<Open> m_done;
    std::map<qint64, qint64> m_pending; // starts passed on to a quotation not reached yet
    qint64 m_wrapTarget = 0;            // the quotation the wrapping starts show; -1: none
    std::optional<WalkedQuotation> m_held;
    bool m_heldGiven = false;
    // Where the starts that the next separator takes begin, for every kind:
    // QuoteGrammar::startsBefore() of the last separator that counts, or 0.
    qint64 m_startsFrom = 0;
    bool m_atEnd = false;
    // Collections: the quotation being read and the starts that lead to the
    // next one that holds text.
    qint64 m_begin = 0;
    qint64 m_textEnd = 0;
    bool m_content = false;
    qint64 m_pendingStarts = 0;
    qint64 m_startsOfFirst = 0;
    bool m_keepTexts = false;
};
