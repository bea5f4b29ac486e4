// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/MailText.h"
#include "quotes/QuoteSources.h"

#include <QString>

namespace cli {

struct SignatureOptions
{
    QuoteSources sources;
    // The base file named with --base; empty for the stored Base File.
    QString basePath;
    MailText::Dashes dashes = MailText::Dashes::AsInBase;
};

// --signature: the base file and one quotation on stdout, a whole signature
// for a mail program that runs a command. Returns the exit status.
int signature(const SignatureOptions &options);

} // namespace cli
