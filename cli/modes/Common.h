// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuotePicker.h"
#include "runtime/Guarded.h"
#include "runtime/StandardError.h"
#include "runtime/Translations.h"

#include <QString>

#include <functional>
#include <utility>

class QuoteSources;

namespace runtime {
class SettingsStore;
}

// What the command line's modes share: their exit statuses, their one way
// of reporting, and the pick.
namespace cli {

constexpr int successStatus = 0;
// An operation failed; one line on stderr says what, on which file.
constexpr int failureStatus = 1;
// A command line that cannot be used.
constexpr int usageStatus = 2;

// The texts of the command line are in the context CommandLine of the
// catalogues: translate("CommandLine", ...).
using runtime::Translations::translate;

// The top of the command line's error funnel: a failure is one line on
// stderr and exit status 1.
template <typename Operation>
int guarded(Operation &&operation)
{
    return runtime::runGuarded(std::forward<Operation>(operation), runtime::StandardError::writeMessage)
               ? successStatus
               : failureStatus;
}

// The same, and what went wrong also handed to alsoReport, when given.
template <typename Operation>
int guarded(const std::function<void(const QString &)> &alsoReport, Operation &&operation)
{
    const auto report = [&alsoReport](const QString &message) {
        runtime::StandardError::writeMessage(message);
        if (alsoReport)
            alsoReport(message);
    };
    return runtime::runGuarded(std::forward<Operation>(operation), report) ? successStatus : failureStatus;
}

// One quotation from the sources, from the program's random numbers. path,
// when asked for, gets the file it came from.
Quote pick(const QuoteSources &sources, QString *path = nullptr);

// The stored settings, for the modes that work from them. Taken as no
// settings at all, a settings file that cannot be read would leave a timer
// signing nothing, or a mail program signing with another base file,
// without a word. Throws runtime::Failure naming the file.
void requireReadable(const runtime::SettingsStore &store);

} // namespace cli
