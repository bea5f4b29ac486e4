// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuoteKind.h"

#include "Failure.h"
#include "Paths.h"

#include <QCoreApplication>

#include <cstring>

namespace {

// The C library's search, which takes whole machine words at a time: a
// pick looks through its file's first 64 KiB several times over.
bool holds(QByteArrayView head, QByteArrayView needle)
{
    // An empty file's head may have no bytes to point at.
    return head.size() >= needle.size() && !head.isEmpty()
           && ::memmem(head.data(), size_t(head.size()), needle.data(), size_t(needle.size())) != nullptr;
}

bool holdsCrLf(QByteArrayView head)
{
    const char *const end = head.data() + head.size();
    for (const char *at = head.data(); at < end; ++at) {
        at = static_cast<const char *>(std::memchr(at, '\r', size_t(end - at)));
        if (!at)
            return false;
        if (at + 1 < end && at[1] == '\n')
            return true;
    }
    return false;
}

bool holdsPercentLine(QByteArrayView head, bool wholeFile)
{
    if (head.startsWith("%\n") || head.startsWith("%\r\n"))
        return true;
    if (holds(head, "\n%\n") || holds(head, "\n%\r\n"))
        return true;
    return wholeFile && (head == "%" || head.endsWith("\n%"));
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
    throw runtime::Failure(QCoreApplication::translate("QuotePicker", "Cannot pick from %1: it is not a text file")
                               .arg(runtime::nativePath(path)));
}

QuoteKind::Kind QuoteKind::of(QByteArrayView head, bool wholeFile)
{
    // A file without CR LF, as most on Linux, is told by one fast look.
    const bool crLf = holdsCrLf(head);
    if (crLf && holds(head, spaceLine(QuoteFormat)))
        return QuoteFormat;
    if (holdsPercentLine(head, wholeFile))
        return crLf ? CrLfCollection : Collection;
    if (!crLf && holds(head, spaceLine(LineFeedQuotes)))
        return LineFeedQuotes;
    return QuoteFormat;
}
