// SPDX-License-Identifier: GPL-3.0-or-later
#include "Print.h"

#include "cli/modes/Common.h"
#include "quotes/MailText.h"
#include "runtime/Paths.h"
#include "runtime/StandardOutput.h"

namespace cli {

int print(const PrintOptions &options)
{
    return guarded([&options] {
        if (!options.showFile) {
            runtime::StandardOutput::write(MailText::quotation(pick(options.sources)));
            return;
        }
        QString path;
        const Quote quote = pick(options.sources, &path);
        runtime::StandardOutput::write(QByteArray('(' + runtime::fileNameBytes(path) + ")\n%\n")
                                       + MailText::quotation(quote));
    });
}

} // namespace cli
