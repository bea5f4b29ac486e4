// SPDX-License-Identifier: GPL-3.0-or-later
#include "Quote.h"

#include "ByteFile.h"
#include "Paths.h"
#include "StandardError.h"

#include <QCoreApplication>
#include <QSet>

namespace {

// The number of lines of a text, a last line without a line break counted.
qsizetype lineCount(QByteArrayView text)
{
    return text.count('\n') + (!text.isEmpty() && !text.endsWith('\n') ? 1 : 0);
}

void tellUnseparated(const QString &path, qsizetype lines)
{
    static QSet<QString> told;
    if (told.contains(path))
        return;
    told.insert(path);
    runtime::StandardError::writeLine(
        QCoreApplication::translate("Quote",
                                    "The quote file %1 holds no separator, so its %2 lines are one quotation: "
                                    "quotations are separated by a line that holds exactly one space, or by a line "
                                    "that is exactly \"%\"")
            .arg(runtime::nativePath(path))
            .arg(lines));
}

} // namespace

Quote Quote::read(runtime::ByteFile &file, QuoteKind::Kind kind, QByteArray text)
{
    const QuoteKind::Traits traits = QuoteKind::traits(kind);
    // Only where no separator was found is the quotation the whole file,
    // after its frame and any byte order mark.
    const qint64 shown = text.size() - traits.lineBreak.size();
    const qint64 mark = QuoteKind::byteOrderMark.size();
    const bool whole =
        shown == file.size() || (shown == file.size() - mark && file.readExactly(0, mark) == QuoteKind::byteOrderMark);
    if (!traits.collection && whole) {
        const qsizetype lines = lineCount(QByteArrayView(text).sliced(traits.lineBreak.size()));
        if (lines > mostLinesUnseparated)
            tellUnseparated(file.path(), lines);
    }
    return Quote{std::move(text), kind};
}

QByteArray Quote::forSignature() const
{
    const QuoteKind::Traits traits = QuoteKind::traits(kind);
    QByteArray bytes = text;
    // A NUL byte, which a text check of the file's head cannot see further
    // on, is no character: mail programs and editors cut the text there.
    bytes.removeIf([](char c) { return c == '\0'; });
    if (traits.separatorInSignature)
        return bytes.append(traits.lineBreak);
    if (!traits.spaceLine.isEmpty() && bytes.endsWith(traits.spaceLine))
        bytes.chop(traits.spaceLine.size());
    // The last quotation of a file brings the file's final line breaks:
    // the quotation ends with exactly one.
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    return bytes.append(traits.lineBreak);
}
