// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds quote files of random bytes to the quote picker, and random starts,
// and compares every pick with a plain model of the pick written here on its
// own. The model follows the pick step by step, as simply as it can be said:
// it reads one byte at a time and after every byte searches the whole text
// read so far for the separator. The picker reads in blocks and searches
// each stretch once; the two must agree on every file and every start.
//
// Every file is also picked from as the other kinds of quote file: with the
// separator of LF lines, as a collection in fortune's form, whose model
// splits the whole file into lines first, and as paragraphs, whose
// separators are the empty lines. The kind that the picker tells
// from the file's first bytes is compared with the model's reading of the
// rule too.
//
// The input is the quote file. For a short file every start is tried; for a
// longer one, its first and last byte and starts drawn from values of r that
// the file's bytes give, so the fuzzer steers those too.

#include "quotes/QuoteGrammar.h"
#include "quotes/QuoteKind.h"
#include "quotes/QuotePicker.h"
#include "quotes/QuoteWalker.h"
#include "runtime/ByteFile.h"
#include "runtime/Failure.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The model. Positions count bytes from 1, as in the quote file's format.
namespace model {

using Bytes = std::string;

const Bytes crLfSeparator = "\r\n \r\n";
const Bytes lfSeparator = "\n \n";
const Bytes byteOrderMark = "\xEF\xBB\xBF";

// Where the text begins, from 1: after a byte order mark.
std::int64_t textStart(const Bytes &file)
{
    return file.compare(0, byteOrderMark.size(), byteOrderMark) == 0 ? 4 : 1;
}

// The position just after the next separator from start on, or 1 when the
// end of the file comes first. Only a start past the end has no result: the
// first read would be past the end.
std::optional<std::int64_t> nextQuoteStart(const Bytes &file, std::int64_t start,
                                           const Bytes &separator = crLfSeparator)
{
    const auto length = static_cast<std::int64_t>(file.size());
    std::int64_t next = start; // seek: the next read gives byte `start`
    Bytes text;
    for (;;) {
        if (next > length)
            return std::nullopt;
        text += file[static_cast<std::size_t>(next - 1)];
        ++next;
        // The byte just read was the file's last: no search this time.
        if (next > length)
            return 1;
        const std::size_t found = text.find(separator); // from the first byte read
        if (found != Bytes::npos) {
            const auto p = static_cast<std::int64_t>(found) + 1; // counted from 1
            return start + p + static_cast<std::int64_t>(separator.size()) - 1;
        }
    }
}

std::int64_t randomStart(std::int64_t length, double r)
{
    if (length == 0)
        return 1;
    return static_cast<std::int64_t>(std::floor(r * static_cast<double>(length))) + 1;
}

// The quote text for a random start, or nothing for the one file that has
// no quotation to show: the empty one.
std::optional<Bytes> quoteText(const Bytes &file, std::int64_t start, const Bytes &separator = crLfSeparator)
{
    const auto length = static_cast<std::int64_t>(file.size());
    if (length == 0)
        return std::nullopt;
    // The LF kind passes over quotations of blanks alone, going round the
    // file at most once; the quote format shows them.
    for (int wraps = 0;;) {
        // Past the end: round to the first quotation.
        const std::int64_t quotationStart = start > length ? 1 : *nextQuoteStart(file, start, separator);
        // A quotation that starts on the last byte is shown: the rest of the
        // file is that byte, and no search can begin after it.
        std::int64_t end = quotationStart + 1 > length ? 1 : *nextQuoteStart(file, quotationStart + 1, separator);
        if (end == 1)
            end = length + 1;
        const std::int64_t from = quotationStart == 1 ? textStart(file) : quotationStart;
        const Bytes quotation = file.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(end - from));
        if (separator == crLfSeparator)
            return "\r\n" + quotation;
        if (quotation.find_first_not_of(" \t\r\n") != Bytes::npos)
            return "\n" + quotation;
        if (end > length && ++wraps == 2)
            return std::nullopt;
        start = end > length ? length + 1 : end - static_cast<std::int64_t>(separator.size());
    }
}

// A collection's lines, positions from 1: where each starts, its text
// without its line break (LF, or CR LF), and the position after it.
struct Line
{
    std::int64_t start;
    Bytes text;
    std::int64_t textEnd;
    std::int64_t end;
};

std::vector<Line> linesOf(const Bytes &file)
{
    std::vector<Line> lines;
    std::int64_t start = 1;
    Bytes text;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] != '\n') {
            text += file[i];
            continue;
        }
        const auto at = static_cast<std::int64_t>(i) + 1; // the LF
        std::int64_t textEnd = at;
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
            --textEnd;
        }
        lines.push_back({start, text, textEnd, at + 1});
        start = at + 1;
        text.clear();
    }
    if (!text.empty()) {
        const auto end = static_cast<std::int64_t>(file.size()) + 1;
        lines.push_back({start, text, end, end});
    }
    return lines;
}

bool isBlank(const Bytes &text)
{
    return text.find_first_not_of(" \t\r") == Bytes::npos;
}

// The separator lines of a collection, or of paragraphs: empty lines, which
// hold blanks alone.
bool separates(const Line &line, bool paragraphs)
{
    return paragraphs ? isBlank(line.text) : line.text == "%";
}

// The collection's pick: the quotation after the first line of % that
// starts after the start, passing over quotations that show nothing, or the
// first quotation; nothing when the collection holds none. Paragraphs the
// same with empty lines for the lines of %.
std::optional<Bytes> collectionText(const Bytes &file, std::int64_t start, bool paragraphs = false)
{
    std::vector<Line> lines = linesOf(file);
    // The byte order mark is no text of the first line, which still begins
    // at byte 1 for the start.
    const std::int64_t begin = textStart(file);
    if (begin > 1)
        lines.front().text.erase(0, byteOrderMark.size());
    const auto length = static_cast<std::int64_t>(file.size());
    std::int64_t from = 1;
    bool wrap = false;
    for (const Line &line : lines) {
        if (line.start > start && separates(line, paragraphs)) {
            if (line.end <= length) {
                from = line.end;
                wrap = true;
            }
            break;
        }
    }
    for (;;) {
        std::int64_t first = 0; // the run's first line start; 0: none yet
        std::int64_t textEnd = 0;
        bool content = false;
        for (const Line &line : lines) {
            if (line.start < from)
                continue;
            if (separates(line, paragraphs)) {
                if (content)
                    break;
                first = 0;
                continue;
            }
            if (first == 0)
                first = line.start;
            content = content || !isBlank(line.text);
            textEnd = line.textEnd;
        }
        if (first == 1)
            first = begin;
        if (content)
            return file.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(textEnd - first));
        if (!wrap)
            return std::nullopt;
        wrap = false;
        from = 1;
    }
}

// The kind of file by the rule, said once more in its own words: no text
// with a NUL in the first 8 KiB; else, in the first 64 KiB after a byte order
// mark, the separator lines counted (a line of %, the last line only when
// the file ends there): with a CR LF there, more % lines than CR LF
// separators make a CR LF collection, else the quote format; without, more
// LF separators than % lines make LF quotes, else a % line a collection;
// without any of these, but with empty lines between two lines of more,
// paragraphs (CR LF ones with a CR LF there); else the quote format.
const char *kindOf(const Bytes &file)
{
    if (file.substr(0, 8 * 1024).find('\0') != Bytes::npos)
        return "no text";
    Bytes head = file.substr(0, 64 * 1024);
    const bool whole = head.size() == file.size();
    if (textStart(head) > 1)
        head.erase(0, byteOrderMark.size());
    const bool crLf = head.find("\r\n") != Bytes::npos;
    long percents = 0;
    long crLfSpaces = 0;
    long lfSpaces = 0;
    const std::vector<Line> lines = linesOf(head);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &line = lines[i];
        const std::int64_t lineBreak = line.end - line.textEnd; // 0, 1 (LF) or 2 (CR LF)
        if (line.text == "%" && (lineBreak > 0 || whole))
            ++percents;
        if (line.text == " " && i > 0) {
            const std::int64_t before = lines[i - 1].end - lines[i - 1].textEnd;
            if (lineBreak == 2 && before == 2)
                ++crLfSpaces;
            if (lineBreak == 1)
                ++lfSpaces;
        }
    }
    if (percents == 0 && crLfSpaces == 0 && lfSpaces == 0) {
        // An empty line, whose text is blanks alone, with a line of more
        // text somewhere before it and somewhere after it.
        bool textBefore = false;
        bool emptyBetween = false;
        for (const Line &line : lines) {
            if (!isBlank(line.text)) {
                if (emptyBetween)
                    return crLf ? "crlf paragraphs" : "paragraphs";
                textBefore = true;
            } else if (textBefore) {
                emptyBetween = true;
            }
        }
    }
    if (crLf)
        return percents > crLfSpaces ? "crlf collection" : "quote";
    if (lfSpaces > percents)
        return "lf quotes";
    return percents > 0 ? "collection" : "quote";
}

} // namespace model

// The picker reads a real file, as in the program. A folder in memory
// (/dev/shm) where there is one keeps that cheap.
std::string &folder()
{
    static std::string path;
    return path;
}

std::string quoteFilePath()
{
    return folder() + "/quotes.txt";
}

void removeFolder()
{
    std::remove(quoteFilePath().c_str());
    rmdir(folder().c_str());
}

std::string printable(const std::string &bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 32 && c < 127 && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    return out;
}

[[noreturn]] void mismatch(const model::Bytes &file, const char *what, long long start, const std::string &picker,
                           const std::string &expected)
{
    std::fprintf(stderr,
                 "MISMATCH in %s for start %lld of a %zu-byte file\n  file:   \"%s\"\n  picker: %s\n  model:  %s\n",
                 what, start, file.size(), printable(file).c_str(), picker.c_str(), expected.c_str());
    std::abort();
}

const char *nameOf(QuoteKind::Kind kind)
{
    switch (kind) {
    case QuoteKind::QuoteFormat:
        return "quote";
    case QuoteKind::LineFeedQuotes:
        return "lf quotes";
    case QuoteKind::Collection:
        return "collection";
    case QuoteKind::CrLfCollection:
        return "crlf collection";
    case QuoteKind::Paragraphs:
        return "paragraphs";
    case QuoteKind::CrLfParagraphs:
        return "crlf paragraphs";
    }
    return "?";
}

void compareKind(runtime::ByteFile &picked, const model::Bytes &file)
{
    std::string kind;
    try {
        kind = nameOf(QuotePicker::kindOf(picked));
    } catch (const runtime::Failure &) {
        kind = "no text";
    }
    if (kind != model::kindOf(file))
        mismatch(file, "kindOf", 0, kind, model::kindOf(file));
}

// The pick as one of the other kinds, against its model.
void compareOtherKind(runtime::ByteFile &picked, const model::Bytes &file, std::int64_t start, QuoteKind::Kind kind)
{
    const bool paragraphs = QuoteKind::isParagraphs(kind);
    const std::optional<model::Bytes> expected = kind == QuoteKind::LineFeedQuotes
                                                     ? model::quoteText(file, start, model::lfSeparator)
                                                     : model::collectionText(file, start, paragraphs);
    const char *what = kind == QuoteKind::LineFeedQuotes ? "quoteTextAt, LF quotes"
                       : paragraphs                      ? "quoteTextAt, paragraphs"
                                                         : "quoteTextAt, collection";
    try {
        const QByteArray text = QuoteGrammar::quoteTextAt(picked, kind, start);
        const std::string got(text.constData(), static_cast<std::size_t>(text.size()));
        if (!expected || got != *expected)
            mismatch(file, what, start, "\"" + printable(got) + "\"",
                     expected ? "\"" + printable(*expected) + "\"" : "an error");
    } catch (const runtime::Failure &failure) {
        if (expected)
            mismatch(file, what, start, "error: " + std::string(failure.what()), "\"" + printable(*expected) + "\"");
    }
}

void comparePick(runtime::ByteFile &picked, const model::Bytes &file, std::int64_t start)
{
    compareOtherKind(picked, file, start, QuoteKind::LineFeedQuotes);
    compareOtherKind(picked, file, start, QuoteKind::Collection);
    compareOtherKind(picked, file, start, QuoteKind::Paragraphs);
    if (start <= static_cast<std::int64_t>(file.size())) {
        const std::int64_t next = *model::nextQuoteStart(file, start);
        const qint64 pickerNext = QuoteGrammar::nextQuoteStart(picked, start);
        if (pickerNext != next)
            mismatch(file, "nextQuoteStart", start, std::to_string(pickerNext), std::to_string(next));
    }

    const std::optional<model::Bytes> expected = model::quoteText(file, start);
    try {
        const QByteArray text = QuoteGrammar::quoteTextAt(picked, start);
        const std::string got(text.constData(), static_cast<std::size_t>(text.size()));
        if (!expected || got != *expected)
            mismatch(file, "quoteTextAt", start, "\"" + printable(got) + "\"",
                     expected ? "\"" + printable(*expected) + "\"" : "an error");
    } catch (const runtime::Failure &failure) {
        if (expected)
            mismatch(file, "quoteTextAt", start, "error: " + std::string(failure.what()),
                     "\"" + printable(*expected) + "\"");
    }
}

// The walk of every quotation, which the even pick and the limits rely on,
// against the byte-position pick from every start: the same places, each
// with as many starts as give it, and the same text from each.
void compareWalk(runtime::ByteFile &picked, const model::Bytes &file, QuoteKind::Kind kind)
{
    std::map<qint64, qint64> byStarts;
    std::map<qint64, QByteArray> texts;
    try {
        for (qint64 start = 1; start <= picked.size(); ++start) {
            const QuoteGrammar::Placed placed = QuoteGrammar::placedAt(picked, kind, start);
            ++byStarts[placed.begin];
            texts[placed.begin] = placed.text;
        }
    } catch (const runtime::Failure &) {
        return; // no quotation to walk to
    }
    QuoteWalker walker(picked, kind);
    WalkedQuotation quotation;
    std::map<qint64, qint64> walked;
    while (walker.next(quotation)) {
        if (walked.count(quotation.begin) != 0)
            mismatch(file, "walk, a place given twice", quotation.begin, nameOf(kind), "once");
        walked[quotation.begin] = quotation.starts;
        if (QuoteGrammar::quoteTextFrom(picked, kind, quotation.begin) != texts[quotation.begin])
            mismatch(file, "walk, quote text", quotation.begin, nameOf(kind), "the pick's");
    }
    if (walked != byStarts)
        mismatch(file, "walk", 0, nameOf(kind), "the places the starts give");
}

// Values of r in [0, 1) on the generator's 2^-53 grid, drawn from the file.
std::vector<double> drawnValues(const model::Bytes &file, int count)
{
    std::uint64_t state = 0xcbf29ce484222325u; // FNV-1a over the file
    for (unsigned char c : file)
        state = (state ^ c) * 0x100000001b3u;
    std::vector<double> values{0.0, 1.0 - 0x1.0p-53};
    for (int i = 0; i < count; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        values.push_back(static_cast<double>(state >> 11) * 0x1.0p-53);
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::string base =
        access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    std::string templ = base + "/tellomir-fuzz-XXXXXX";
    if (!mkdtemp(templ.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    folder() = templ;
    std::atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const model::Bytes file(reinterpret_cast<const char *>(data), size);
    {
        std::FILE *out = std::fopen(quoteFilePath().c_str(), "wb");
        if (!out || std::fwrite(data, 1, size, out) != size || std::fclose(out) != 0) {
            std::perror("writing the quote file");
            std::abort();
        }
    }
    runtime::ByteFile picked(QString::fromStdString(quoteFilePath()));
    const auto length = static_cast<std::int64_t>(size);
    compareKind(picked, file);

    if (length == 0) {
        comparePick(picked, file, 1);
        return 0;
    }
    constexpr std::int64_t everyStartUpTo = 32;
    if (length <= everyStartUpTo) {
        for (std::int64_t start = 1; start <= length; ++start)
            comparePick(picked, file, start);
        for (const QuoteKind::Kind kind :
             {QuoteKind::QuoteFormat, QuoteKind::LineFeedQuotes, QuoteKind::Collection, QuoteKind::Paragraphs})
            compareWalk(picked, file, kind);
    } else {
        comparePick(picked, file, 1);
        comparePick(picked, file, length);
    }
    for (double r : drawnValues(file, 8)) {
        const std::int64_t start = model::randomStart(length, r);
        const qint64 pickerStart = QuotePicker::randomStart(length, r);
        if (pickerStart != start || start < 1 || start > length)
            mismatch(file, "randomStart", start, std::to_string(pickerStart), std::to_string(start));
        comparePick(picked, file, start);
    }
    return 0;
}
