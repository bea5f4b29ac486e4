// SPDX-License-Identifier: GPL-3.0-or-later
#include "Print.h"

#include "cli/modes/Common.h"
#include "quotes/MailText.h"
#include "quotes/QuotePicker.h"
#include "runtime/Paths.h"
#include "runtime/Pause.h"
#include "runtime/StandardOutput.h"

#include <limits>

namespace cli {

int print(const PrintOptions &options)
{
    return guarded([&options] {
        QString path;
        const Quote quote = pick(options.sources, options.showFile ? &path : nullptr);
        const QByteArray shown = MailText::quotation(quote);
        if (options.showFile)
            runtime::StandardOutput::write(QByteArray('(' + runtime::fileNameBytes(path) + ")\n%\n") + shown);
        else
            runtime::StandardOutput::write(shown);
        if (options.wait) {
            constexpr qint64 bytesASecond = 20;
            constexpr qint64 leastSeconds = 6;
            runtime::Pause::wait(int(qMin<qint64>(qMax(QuotePicker::fortuneLength(quote) / bytesASecond, leastSeconds),
                                                  std::numeric_limits<int>::max())));
        }
    });
}

} // namespace cli
