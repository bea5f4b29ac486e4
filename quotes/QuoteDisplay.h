// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/Quote.h"

#include <QByteArray>
#include <QString>

// The quote text as the quote box shows it. Only what is shown is changed
// here; the bytes that a signature gets stay the quote text as read.
namespace QuoteDisplay {
// Lines longer than this are shown broken into lines of this length: a
// text box lays out a line of megabytes for minutes, and no one reads
// a line of thousands of characters as one anyway.
constexpr qsizetype longestLine = 4096;

// The quote text decoded (Quote::decoded), without the control codes
// that would show as boxes (runtime::withoutControlCodes), with overlong
// lines broken. The command line prints the decoded text whole.
QString text(const Quote &quote);
// The same for a quote text of the quote format.
QString text(const QByteArray &quoteText);
} // namespace QuoteDisplay
