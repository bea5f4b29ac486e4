// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteSources.h"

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

} // namespace cli
