// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextCodec.h"

#include "runtime/StandardError.h"
#include "runtime/Translations.h"

#include <QStringDecoder>

#include <uchardet.h>

#include <algorithm>
#include <iconv.h>
#include <memory>
#include <optional>

#include <dlfcn.h>

namespace runtime {

namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F; its five unused
// codes stay as the C1 controls of the same value.
constexpr char16_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString windows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = (byte >= 0x80 && byte < 0xA0) ? QChar(cp1252High[byte - 0x80]) : QChar(char16_t(byte));
    }
    return text;
}

// The bytes in an encoding the C library's converter knows; none when it
// knows no such encoding or the bytes are no text in it.
std::optional<QString> decodedBy(const QByteArray &bytes, const QByteArray &encoding)
{
    iconv_t converter = ::iconv_open("UTF-16LE", encoding.constData());
    if (converter == iconv_t(-1))
        return std::nullopt;
    const std::unique_ptr<void, int (*)(iconv_t)> closer(converter, ::iconv_close);
    // No encoding takes more than one UTF-16 unit, or a pair for one
    // character of several bytes, for each byte.
    QString text(bytes.size() + 1, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    auto *out = reinterpret_cast<char *>(text.data());
    size_t outLeft = size_t(text.size()) * sizeof(QChar);
    if (::iconv(converter, &in, &inLeft, &out, &outLeft) == size_t(-1) || inLeft > 0)
        return std::nullopt;
    // A stateful encoding's closing shift.
    if (::iconv(converter, nullptr, nullptr, &out, &outLeft) == size_t(-1))
        return std::nullopt;
    text.truncate(qsizetype(out - reinterpret_cast<char *>(text.data())) / qsizetype(sizeof(QChar)));
    return text;
}

bool isControl(char16_t c, bool c1)
{
    return (c < 0x20 && c != u'\t' && c != u'\n') || c == 0x7F || (c1 && c >= 0x80 && c < 0xA0);
}

// Where the escape sequence that begins at i ends (the index after it).
qsizetype escapeEnd(QStringView text, qsizetype i, bool c1)
{
    const qsizetype size = text.size();
    const char16_t first = text[i].unicode();
    char16_t kind = 0; // the character that says what follows: '[' for CSI, ']' for OSC...
    qsizetype at = i + 1;
    if (first == 0x1B) {
        if (at >= size)
            return at;
        kind = text[at].unicode();
        ++at;
    } else if (c1 && first >= 0x80 && first < 0xA0) {
        kind = char16_t(first - 0x40); // the 8-bit form of ESC and a letter
    } else {
        return at;
    }
    if (kind == u'[') {
        // Parameters and intermediates, then one final character.
        while (at < size && text[at].unicode() >= 0x20 && text[at].unicode() < 0x40)
            ++at;
        return at < size && text[at].unicode() >= 0x40 && text[at].unicode() < 0x7F ? at + 1 : at;
    }
    if (kind == u']' || kind == u'P' || kind == u'X' || kind == u'^' || kind == u'_') {
        // A string up to BEL or the string terminator, ESC \ (or its 8-bit form).
        for (; at < size; ++at) {
            const char16_t c = text[at].unicode();
            if (c == 0x07 || (c1 && c == 0x9C))
                return at + 1;
            if (c == 0x1B)
                return at + 1 < size && text[at + 1] == u'\\' ? at + 2 : at;
        }
        return at;
    }
    if (first == 0x1B) {
        // ESC, intermediates, a final character: ESC ( B, ESC =, ESC 7.
        at = i + 1;
        while (at < size && text[at].unicode() >= 0x20 && text[at].unicode() < 0x30)
            ++at;
        return at < size && text[at].unicode() >= 0x30 && text[at].unicode() < 0x7F ? at + 1 : at;
    }
    return i + 1;
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(char16_t c)
{
    return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// IRC's colour code: ^C, then a colour of one or two digits and, after a
// comma, a background of one or two; ^D, then six hexadecimal digits each.
qsizetype ircColourEnd(QStringView text, qsizetype i)
{
    const auto digits = [&text](qsizetype at, int most, bool hex) {
        int taken = 0;
        while (taken < most && at + taken < text.size()
               && (hex ? isHexDigit(text[at + taken].unicode()) : isAsciiDigit(text[at + taken].unicode())))
            ++taken;
        return taken;
    };
    const bool hex = text[i] == QChar(0x04);
    const int most = hex ? 6 : 2;
    qsizetype at = i + 1;
    const int foreground = digits(at, most, hex);
    if (foreground == 0)
        return at;
    at += foreground;
    if (at + 1 < text.size() && text[at] == u',') {
        const int background = digits(at + 1, most, hex);
        if (background > 0)
            at += 1 + background;
    }
    return at;
}

} // namespace

QString decodeForDisplay(const QByteArray &bytes, const QByteArray &encoding)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    if (!encoding.isEmpty()) {
        if (std::optional<QString> decoded = decodedBy(bytes, encoding))
            return *decoded;
    }
    return windows1252(bytes);
}

bool isUtf8(QByteArrayView bytes)
{
    // ASCII, as most quotations are, is told without decoding it.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return quint8(c) < 0x80; }))
        return true;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes); // decodes only when made a QString
    return !utf8.hasError();
}

namespace {

// uchardet, loaded the first time a text is not UTF-8: most runs never need
// it, and pay nothing for it.
struct Detector
{
    decltype(&::uchardet_new) make = nullptr;
    decltype(&::uchardet_delete) free = nullptr;
    decltype(&::uchardet_handle_data) handle = nullptr;
    decltype(&::uchardet_data_end) end = nullptr;
    decltype(&::uchardet_get_charset) charset = nullptr;
};

constexpr char detectorLibrary[] = "libuchardet.so.0";

// Loaded once; none, said once on stderr, when the system lacks it.
const Detector *detector()
{
    static const std::optional<Detector> loaded = []() -> std::optional<Detector> {
        void *library = ::dlopen(detectorLibrary, RTLD_LAZY | RTLD_LOCAL);
        Detector found;
        if (library) {
            found.make = reinterpret_cast<decltype(found.make)>(::dlsym(library, "uchardet_new"));
            found.free = reinterpret_cast<decltype(found.free)>(::dlsym(library, "uchardet_delete"));
            found.handle = reinterpret_cast<decltype(found.handle)>(::dlsym(library, "uchardet_handle_data"));
            found.end = reinterpret_cast<decltype(found.end)>(::dlsym(library, "uchardet_data_end"));
            found.charset = reinterpret_cast<decltype(found.charset)>(::dlsym(library, "uchardet_get_charset"));
        }
        if (library && found.make && found.free && found.handle && found.end && found.charset)
            return found;
        const char *reason = ::dlerror();
        StandardError::writeLine(
            Translations::translate("TextCodec", "Cannot load %1, which tells the encoding of a text that is not "
                                                 "UTF-8 (%2); such texts are read as Windows-1252")
                .arg(QLatin1String(detectorLibrary), QString::fromLocal8Bit(reason ? reason : "")));
        return std::nullopt;
    }();
    return loaded ? &*loaded : nullptr;
}

} // namespace

QByteArray detectEncoding(QByteArrayView head)
{
    const Detector *loaded = detector();
    if (!loaded)
        return QByteArray();
    const std::unique_ptr<uchardet, void (*)(uchardet_t)> made(loaded->make(), loaded->free);
    if (!made || loaded->handle(made.get(), head.data(), size_t(head.size())) != 0)
        return QByteArray();
    loaded->end(made.get());
    const QByteArray found(loaded->charset(made.get()));
    if (found == "ASCII" || found == "UTF-8")
        return QByteArray();
    return found;
}

QString withoutControlCodes(const QString &whole, bool c1)
{
    const QStringView text(whole);
    const auto special = [c1](QChar c) { return isControl(c.unicode(), c1); };
    qsizetype i = std::find_if(text.begin(), text.end(), special) - text.begin();
    // Most quotations hold none: they are given back as they are, not copied.
    if (i == text.size())
        return whole;
    QString kept;
    kept.reserve(text.size());
    kept += text.first(i);
    while (i < text.size()) {
        const char16_t c = text[i].unicode();
        if (c == 0x1B || (c1 && c >= 0x80 && c < 0xA0)) {
            i = escapeEnd(text, i, c1);
        } else if (c == 0x03 || c == 0x04) {
            i = ircColourEnd(text, i);
        } else if (c == 0x08) {
            if (!kept.isEmpty() && kept.back() != u'\n')
                kept.chop(kept.size() >= 2 && kept.back().isLowSurrogate() ? 2 : 1);
            ++i;
        } else if (isControl(c, c1)) {
            ++i;
        } else {
            // The run of text up to the next control, in one piece.
            const qsizetype end = std::find_if(text.begin() + i, text.end(), special) - text.begin();
            kept += text.sliced(i, end - i);
            i = end;
        }
    }
    return kept;
}

void Utf8Check::add(const QByteArray &piece)
{
    if (!m_valid)
        return;
    QByteArray bytes = m_unfinished + piece;
    // Back from the end to the start of the last sequence, which may go on
    // in the next piece.
    qsizetype cut = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (length > back)
            cut = bytes.size() - back;
        break;
    }
    m_unfinished = bytes.mid(cut);
    bytes.truncate(cut);
    m_valid = isUtf8(bytes);
}

bool Utf8Check::valid() const
{
    return m_valid && isUtf8(m_unfinished);
}

PieceDecoder::PieceDecoder(bool utf8)
    : m_utf8(utf8)
    , m_decoder(QStringDecoder::Utf8)
{
}

QString PieceDecoder::decode(const QByteArray &piece)
{
    return m_utf8 ? m_decoder.decode(piece) : windows1252(piece);
}

QString displayText(const QByteArray &bytes, const QByteArray &encoding)
{
    QString text = decodeForDisplay(bytes, encoding);
    // A NUL byte that the text check of a file's head could not see is no
    // character of any text, and cuts it short in a terminal or a mail.
    text.remove(QChar(u'\0'));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace runtime
