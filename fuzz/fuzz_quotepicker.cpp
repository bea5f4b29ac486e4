// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds quote files of random bytes to the quote picker, and random starts,
// and compares every pick with a plain model of the pick written here on its
// own. The model follows the pick step by step, as simply as it can be said:
// it reads one byte at a time and after every byte searches the whole text
// read so far for the separator. The picker reads in blocks and searches
// each stretch once; the two must agree on every file and every start.
//
// The input is the quote file. For a short file every start is tried; for a
// longer one, its first and last byte and starts drawn from values of r that
// the file's bytes give, so the fuzzer steers those too.

#include "QuotePicker.h"
#include "ByteFile.h"
#include "Failure.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// The model. Positions count bytes from 1, as in the quote file's format.
namespace model {

using Bytes = std::string;

const Bytes separator = "\r\n \r\n";

// The position just after the next separator from start on, or 1 when the
// end of the file comes first. Only a start past the end has no result: the
// first read would be past the end.
std::optional<std::int64_t> nextQuoteStart(const Bytes &file, std::int64_t start)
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
            return start + p + 4;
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
std::optional<Bytes> quoteText(const Bytes &file, std::int64_t start)
{
    const auto length = static_cast<std::int64_t>(file.size());
    if (length == 0)
        return std::nullopt;
    const std::int64_t quotationStart = *nextQuoteStart(file, start);
    // A quotation that starts on the last byte is shown: the rest of the
    // file is that byte, and no search can begin after it.
    std::int64_t end = quotationStart + 1 > length ? 1 : *nextQuoteStart(file, quotationStart + 1);
    if (end == 1)
        end = length + 1;
    return "\r\n" + file.substr(static_cast<std::size_t>(quotationStart - 1), static_cast<std::size_t>(end - quotationStart));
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
    std::fprintf(stderr, "MISMATCH in %s for start %lld of a %zu-byte file\n  file:   \"%s\"\n  picker: %s\n  model:  %s\n",
                 what, start, file.size(), printable(file).c_str(), picker.c_str(), expected.c_str());
    std::abort();
}

void comparePick(runtime::ByteFile &picked, const model::Bytes &file, std::int64_t start)
{
    if (start <= static_cast<std::int64_t>(file.size())) {
        const std::int64_t next = *model::nextQuoteStart(file, start);
        const qint64 pickerNext = QuotePicker::NextQuoteStart(picked, start);
        if (pickerNext != next)
            mismatch(file, "NextQuoteStart", start, std::to_string(pickerNext), std::to_string(next));
    }

    const std::optional<model::Bytes> expected = model::quoteText(file, start);
    try {
        const QByteArray text = QuotePicker::quoteTextAt(picked, start);
        const std::string got(text.constData(), static_cast<std::size_t>(text.size()));
        if (!expected || got != *expected)
            mismatch(file, "quoteTextAt", start, "\"" + printable(got) + "\"",
                     expected ? "\"" + printable(*expected) + "\"" : "an error");
    } catch (const runtime::Failure &failure) {
        if (expected)
            mismatch(file, "quoteTextAt", start, "error: " + std::string(failure.what()), "\"" + printable(*expected) + "\"");
    }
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
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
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

    if (length == 0) {
        comparePick(picked, file, 1);
        return 0;
    }
    constexpr std::int64_t everyStartUpTo = 32;
    if (length <= everyStartUpTo) {
        for (std::int64_t start = 1; start <= length; ++start)
            comparePick(picked, file, start);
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
