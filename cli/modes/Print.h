// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteSources.h"

#include <QByteArray>

struct Quote;

namespace cli {

struct PrintOptions
{
    QuoteSources sources;
    // --show-file: a line "(PATH)" and a line "%" before the quotation, as
    // fortune's -c gives them.
    bool showFile = false;
    // --wait: after the quotation, a wait as fortune's -w gives it, so that
    // it can be read before a screen is cleared: a second for every 20 of
    // its bytes (QuotePicker::fortuneLength()), 6 at least.
    bool wait = false;
};

// --print: one quotation on stdout, as UTF-8 text with LF line breaks.
// Returns the exit status.
int print(const PrintOptions &options);

// A quotation as --print and --find give it, in UTF-8 with LF line breaks,
// decoded as the quote box decodes it: a collection's as fortune prints it,
// each of its lines with its line break, empty lines at its end kept (art
// drawn in letters keeps its height); the other kinds as a mail program
// takes them (MailText::quotation).
QByteArray printedQuotation(const Quote &quote);

} // namespace cli
