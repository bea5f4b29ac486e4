// SPDX-License-Identifier: GPL-3.0-or-later
#include "Print.h"

#include "Common.h"
#include "MailText.h"
#include "StandardOutput.h"

namespace cli {

int print(const PrintOptions &options)
{
    return guarded([&options] { runtime::StandardOutput::write(MailText::quotation(pick(options.sources))); });
}

} // namespace cli
