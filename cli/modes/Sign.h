// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteSources.h"

#include <functional>

namespace cli {

struct SignOptions
{
    QuoteSources sources;
    // Also told what went wrong, when given: --notify-failure.
    std::function<void(const QString &message)> failed;
};

// --sign: the main window's OK with the stored settings, for timers: the
// same update of the live file, with the same guards, or nothing at all
// when the feature is off. Returns the exit status.
int sign(const SignOptions &options);

} // namespace cli
