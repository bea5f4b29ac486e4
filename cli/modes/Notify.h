// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteSources.h"

#include <QString>

namespace cli {

struct NotifyOptions
{
    QuoteSources sources;
};

// --notify: one quotation as a desktop notification, picked as --print
// picks it, for a login's autostart entry. Returns the exit status: 1, with
// a line on stderr, when no notification service takes it.
int notify(const NotifyOptions &options);

// --notify-failure: what a mode that failed unseen said, as a desktop
// notification too, for a timer's run that no terminal shows. A
// notification that cannot be shown adds its own line on stderr.
void notifyFailure(const QString &message);

} // namespace cli
