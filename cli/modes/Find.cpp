// SPDX-License-Identifier: GPL-3.0-or-later
#include "Find.h"

#include "cli/modes/Common.h"
#include "quotes/MailText.h"
#include "quotes/QuoteGrammar.h"
#include "quotes/QuotePicker.h"
#include "quotes/QuoteWalker.h"
#include "runtime/Paths.h"
#include "runtime/StandardError.h"
#include "runtime/StandardOutput.h"

namespace cli {

int find(const FindOptions &options)
{
    bool matched = false;
    const int status = guarded([&] {
        QString fileNamed;
        QuotePicker::walkQuotations(options.sources, [&](const QString &path, QuoteKind::Kind kind,
                                                         runtime::ByteFile &file, const WalkedQuotation &walked) {
            // Read as a pick reads it (rot13 undone, its file's encoding
            // known), and within the same limits.
            const Quote quote = Quote::read(file, kind, QuoteGrammar::quoteTextFrom(file, kind, walked.begin));
            if (!QuotePicker::fits(quote, options.sources.options()))
                return true;
            const QByteArray printed = MailText::quotation(quote);
            if (!options.pattern.match(QString::fromUtf8(printed)).hasMatch())
                return true;
            if (fileNamed != path) {
                fileNamed = path;
                runtime::StandardError::writeLine(QLatin1Char('(') + runtime::nativePath(path) + QLatin1Char(')'));
                runtime::StandardError::writeLine(QStringLiteral("%"));
            }
            runtime::StandardOutput::write(printed + "%\n");
            matched = true;
            return true;
        });
    });
    if (status != successStatus)
        return status;
    return matched ? successStatus : failureStatus;
}

} // namespace cli
