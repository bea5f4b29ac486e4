// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuoteKind.h"

#include "quotes/FortuneIndex.h"
#include "quotes/QuoteGrammar.h"
#include "runtime/ByteFile.h"
#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/Translations.h"
#include "runtime/UserPaths.h"

#include <QMutex>

#include <cstring>

using runtime::Translations::translate;

namespace {

// The separator lines of a head, counted.
struct Separators
{
    bool crLf = false;     // the head holds a CR LF
    qint64 crLfSpaces = 0; // lines of one space between CR LF line breaks
    qint64 lfSpaces = 0;   // lines of one space between LF line breaks
    qint64 percents = 0;   // lines that are exactly "%"
    // Runs of empty lines, which hold blanks alone, between two lines that
    // hold more.
    qint64 paragraphBreaks = 0;
};

// One pass over the head's lines, taking whole machine words at a time in
// the C library's search: a pick looks at its file's first 64 KiB each time.
Separators countSeparators(QByteArrayView head, bool wholeFile, char delimiter)
{
    Separators found;
    const char *const end = head.data() + head.size();
    const char *line = head.data();
    // How the line before ended: none before the first line, which so is
    // never a separator of one space.
    enum { None, Lf, CrLf } before = None;
    // Whether a line that holds more than blanks came, and an empty line
    // after the last such.
    bool content = false;
    bool emptySince = false;
    const auto takeParagraphs = [&](QByteArrayView text) {
        if (QuoteGrammar::isBlank(text)) {
            emptySince = content;
            return;
        }
        if (emptySince)
            ++found.paragraphBreaks;
        content = true;
        emptySince = false;
    };
    while (line < end) {
        const auto *lineFeed = static_cast<const char *>(std::memchr(line, '\n', size_t(end - line)));
        if (!lineFeed) {
            // The last line counts only where the file ends with it.
            if (wholeFile && QuoteGrammar::isPercentLine(QByteArrayView(line, end - line), delimiter))
                ++found.percents;
            takeParagraphs(QByteArrayView(line, end - line));
            break;
        }
        const bool crLf = lineFeed > line && lineFeed[-1] == '\r';
        found.crLf = found.crLf || crLf;
        const qsizetype length = lineFeed - line - (crLf ? 1 : 0);
        const QByteArrayView text(line, length);
        if (QuoteGrammar::isPercentLine(text, delimiter)) {
            ++found.percents;
        } else if (QuoteGrammar::isSpaceLine(text)) {
            if (crLf && before == CrLf)
                ++found.crLfSpaces;
            else if (!crLf && before != None)
                ++found.lfSpaces;
        }
        takeParagraphs(text);
        before = crLf ? CrLf : Lf;
        line = lineFeed + 1;
    }
    return found;
}

} // namespace

bool QuoteKind::isText(QByteArrayView head)
{
    return head.isEmpty() || !std::memchr(head.data(), '\0', size_t(qMin<qsizetype>(head.size(), textCheckLength)));
}

void QuoteKind::requireText(QByteArrayView head, const QString &path)
{
    if (!isText(head))
        refuseNoText(path);
}

void QuoteKind::refuseNoText(const QString &path)
{
    throw runtime::Failure(
        translate("QuotePicker", "Cannot pick from %1: it is not a text file").arg(runtime::nativePath(path)));
}

qint64 QuoteKind::textStart(QByteArrayView head)
{
    return head.startsWith(byteOrderMark) ? byteOrderMark.size() : 0;
}

qint64 QuoteKind::textStart(runtime::ByteFile &file)
{
    return textStart(file.readExactly(0, qMin<qint64>(file.size(), byteOrderMark.size())));
}

QuoteKind::Kind QuoteKind::of(const runtime::ByteFile &file, QByteArrayView head)
{
    const bool wholeFile = head.size() == file.size();
    const Kind kind = of(head, wholeFile);
    // A file of "%" lines is a collection whatever its index says; one
    // without them may be a collection of another separator, which its
    // index names.
    if (isCollection(kind) && !isParagraphs(kind))
        return kind;
    const char delimiter = indexDelimiter(file);
    if (delimiter == QuoteGrammar::percentLine.front())
        return kind;
    const Kind byIndex = of(head, wholeFile, delimiter);
    if (isCollection(byIndex))
        return byIndex;
    return head.contains("\r\n") ? CrLfCollection : Collection;
}

char QuoteKind::indexDelimiter(const runtime::ByteFile &collection)
{
    static QMutex mutex;
    static QString lastPath;
    static runtime::FileIdentity lastIdentity;
    static qint64 lastSize = -1;
    static char lastDelimiter = '%';
    {
        const QMutexLocker locker(&mutex);
        if (collection.path() == lastPath && collection.identity() == lastIdentity && collection.size() == lastSize)
            return lastDelimiter;
    }
    const char found = indexDelimiter(collection.path());
    const QMutexLocker locker(&mutex);
    lastPath = collection.path();
    lastIdentity = collection.identity();
    lastSize = collection.size();
    lastDelimiter = found;
    return found;
}

char QuoteKind::indexDelimiter(const QString &collectionPath)
{
    constexpr char percent = QuoteGrammar::percentLine.front();
    constexpr int delimiterAt = 20;
    const std::optional<QByteArray> header = FortuneIndex::header(collectionPath);
    if (!header)
        return percent;
    const quint32 version = FortuneIndex::word(*header, 0);
    const char delimiter = header->at(delimiterAt);
    if ((version != 1 && version != 2) || delimiter == '\0' || delimiter == '\n' || delimiter == '\r')
        return percent;
    return delimiter;
}

QuoteKind::Kind QuoteKind::of(QByteArrayView head, bool wholeFile, char delimiter)
{
    const Separators found = countSeparators(head.sliced(textStart(head)), wholeFile, delimiter);
    const bool noSeparator = found.percents == 0 && found.crLfSpaces == 0 && found.lfSpaces == 0;
    if (noSeparator && found.paragraphBreaks > 0)
        return found.crLf ? CrLfParagraphs : Paragraphs;
    if (found.crLf) {
        if (found.percents > found.crLfSpaces)
            return CrLfCollection;
        return QuoteFormat;
    }
    if (found.lfSpaces > found.percents)
        return LineFeedQuotes;
    if (found.percents > 0)
        return Collection;
    return QuoteFormat;
}
