// SPDX-License-Identifier: GPL-3.0-or-later
#include "List.h"

#include "cli/modes/Common.h"
#include "runtime/Paths.h"
#include "runtime/StandardOutput.h"

namespace cli {

namespace {

// "100.00%", " 5.25%": two decimals in at least five places, as fortune
// prints them.
QString percentage(double percent)
{
    return QStringLiteral("%1%").arg(percent, 5, 'f', 2);
}

} // namespace

int list(const ListOptions &options)
{
    return guarded([&options] {
        // Listed whole before the first line goes out: a file that cannot
        // be read fails the listing, and prints none of it.
        QString text;
        for (const QuoteSources::Share &share : options.sources.shares()) {
            text += percentage(share.percent) + u' ' + runtime::nativePath(share.path) + u'\n';
            for (const QuoteSources::Share &file : share.files) {
                text += QStringLiteral("    ") + percentage(file.percent) + u' '
                        + runtime::nativePath(file.path).section(u'/', -1) + u'\n';
            }
        }
        // Names as their bytes, UTF-8 or not, as fortune -f prints them.
        runtime::StandardOutput::write(runtime::fileNameBytes(text));
    });
}

} // namespace cli
