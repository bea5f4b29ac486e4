// SPDX-License-Identifier: GPL-3.0-or-later
#include "Find.h"

#include "cli/modes/Common.h"
#include "cli/modes/Print.h"
#include "quotes/Quote.h"
#include "quotes/QuotePicker.h"
#include "quotes/QuoteWalker.h"
#include "runtime/ByteFile.h"
#include "runtime/Paths.h"
#include "runtime/StandardError.h"
#include "runtime/StandardOutput.h"
#include "runtime/Translations.h"

#include <QRegularExpressionMatch>

namespace cli {

namespace {

// What a search of the files came to.
struct Found
{
    bool matched = false;
    // Where the expression engine gave up, the line that says so.
    QString undecided;
};

// The quotations of one file that the pattern matches, printed as they are
// found. What the file says of reading them (its kind, its index's rot13
// flag and separator) is read once, and each quotation once, by the walk
// itself.
void findIn(const QuoteSources::File &listed, const FindOptions &options, Found &found)
{
    const PickOptions &limits = options.sources.options();
    const bool limited = limits.limited();
    const QString &path = listed.path;
    runtime::ByteFile file(path);
    // Its kind, told by its head as the listing read it.
    const QuoteKind::Kind kind = listed.kind;
    const bool collection = QuoteKind::isCollection(kind);
    // What belongs to the file (its rot13 flag, its encoding), found once.
    const Quote::FileFacts facts = Quote::factsOf(file, kind);
    // Each is followed by its file's separator line, as fortune prints it.
    const QByteArray separator = QByteArray(1, collection ? QuoteKind::indexDelimiter(path) : '%') + '\n';
    QuoteWalker walker(file, kind, QuoteWalker::Order::File);
    walker.keepTexts();
    bool named = false;
    WalkedQuotation walked;
    while (walker.next(walked)) {
        const Quote quote = Quote::read(file, kind, walker.quoteText(walked), facts);
        if (limited && !QuotePicker::fits(quote, limits))
            continue;
        const QByteArray printed = printedQuotation(quote);
        const QRegularExpressionMatch match = options.pattern.match(QString::fromUtf8(printed));
        if (!match.isValid()) {
            // Taken as no match, it would leave out a quotation that may
            // well match, without a word.
            found.undecided =
                translate("CommandLine",
                          "Cannot tell whether the regular expression \"%1\" matches the quotation at byte %2 of %3: "
                          "the expression engine gave up on it, as it takes more backtracking than the engine "
                          "allows; a simpler expression can tell")
                    .arg(options.pattern.pattern())
                    .arg(walked.begin + 1)
                    .arg(runtime::nativePath(path));
            return;
        }
        if (!match.hasMatch())
            continue;
        if (!named) {
            named = true;
            runtime::StandardError::writeLine(QLatin1Char('(') + runtime::nativePath(path) + QLatin1Char(')'));
            runtime::StandardError::writeLine(QString::fromLatin1(separator.chopped(1)));
        }
        runtime::StandardOutput::write(printed + separator);
        found.matched = true;
    }
}

} // namespace

int find(const FindOptions &options)
{
    Found found;
    const int status = guarded([&] {
        for (const QuoteSources::File &listed : options.sources.files()) {
            findIn(listed, options, found);
            if (!found.undecided.isEmpty())
                return;
        }
    });
    if (status != successStatus)
        return status;
    if (!found.undecided.isEmpty()) {
        runtime::StandardError::writeMessage(found.undecided);
        return usageStatus;
    }
    return found.matched ? successStatus : failureStatus;
}

} // namespace cli
