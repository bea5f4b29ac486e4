// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteSources.h"

namespace cli {

struct ListOptions
{
    QuoteSources sources;
};

// --list: the sources and the share of the picks each gets, one a line, as
// fortune's -f gives them: the percentage, then the path; below a folder,
// indented, each of its files by name. Nothing is picked. Returns the exit
// status.
int list(const ListOptions &options);

} // namespace cli
