// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/Quote.h"
#include "quotes/QuoteKind.h"
#include "quotes/QuotePlace.h"

#include <QString>

#include <functional>

namespace runtime {
class ByteFile;
class Random;
} // namespace runtime
class QuoteSources;
struct PickOptions;
struct QuoteMeasures;
struct WalkedQuotation;

// Picks quotations from quote files.
//
// The quote format is bytes, with no header or escapes. Quotations are
// separated by the five bytes CR LF space CR LF: in a CR LF file, a line that
// holds exactly one space. Positions count bytes from 1. The byte-position
// pick draws a random start, takes the quotation after the first separator
// at or after it, and reads only as far as it needs, so picking from a huge
// file costs no more than from a small one; a quotation's share is then the
// length of the one before it. The even pick gives every quotation the same
// chance, knowing where they are from the cache of quote files
// (QuoteIndex). Which rule picks from which kind, the shares of several
// sources, the limits and the memory of recent picks: PickOptions and
// QuoteSources. Where the quotations of a file are: QuoteGrammar.
namespace QuotePicker {
// With a limit, or recent picks to keep away from, the draws tried
// before the quotations that may be shown are counted out.
constexpr int quickDraws = 32;

// The program's pick: lists the files of the sources anew and picks one
// quotation by the sources' shares and options. With a limit, it picks
// among the quotations that fit with the same rule, exactly; the memory
// of recent picks (unless the options allow repeats) and avoid (the
// quotation on screen) are kept away from while another may be shown,
// the limit first. Throws runtime::Failure when a file cannot be read,
// the sources hold no quotations, the quotation picked is longer than
// QuoteGrammar::longestQuotation, or no quotation fits the limits.
// picked: where the quotation picked is, for a later avoid.
Quote pick(const QuoteSources &sources, runtime::Random &random, const QuotePlace &avoid = {},
           QuotePlace *picked = nullptr);

// Every quotation that the sources reach, file after file in the order
// of QuoteSources::files(): the file's path, its kind, and the
// quotation. Stops when visit returns false. Throws runtime::Failure as
// the pick would for a file that cannot be read or is no text.
void walkQuotations(const QuoteSources &sources,
                    const std::function<bool(const QString &path, QuoteKind::Kind kind, runtime::ByteFile &file,
                                             const WalkedQuotation &quotation)> &visit);

// The file's kind, from its first bytes; throws runtime::Failure when
// it is no text.
QuoteKind::Kind kindOf(runtime::ByteFile &file);

// floor(r * length) + 1, formed in double precision: every byte of the
// file is an equally likely start.
qint64 randomStart(qint64 length, double r);

// fortune's measure of a quotation, which its -s, -l and -n compare: the
// quotation's bytes as its file holds them, with the line break that ends
// its last line (for the quote format and LF quote files, the bytes that
// --print gives, their one final line feed included).
qint64 fortuneLength(const Quote &quote);

// Whether the quotation is within the limits on lines and characters and
// in the length class asked for.
bool fits(const Quote &quote, const PickOptions &options);
bool fits(const QuoteMeasures &measures, const PickOptions &options);

} // namespace QuotePicker
