// SPDX-License-Identifier: GPL-3.0-or-later
#include "Paths.h"

#include "runtime/Application.h"
#include "runtime/Translations.h"

#include <QDir>

#include <cstring>

namespace runtime {

namespace {

// A byte that is no UTF-8 is kept as this plus its value: 0xE9 becomes U+DCE9. Bytes below 0x80
// are always valid, so the escapes start at U+DC80.
constexpr char16_t escapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at data[i], or 0 for a byte that
// starts none: overlong forms, surrogates and values past U+10FFFF are no
// valid UTF-8.
int sequenceLength(const unsigned char *data, qsizetype size, qsizetype i)
{
    const unsigned char lead = data[i];
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong forms, which is why two-byte sequences need no check
    // of their value below.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    // Comes before the loop, which would otherwise read past the end of a name cut off inside a
    // character.
    if (size - i < length)
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((data[i + k] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (data[i + k] & 0x3F);
    }
    // E0 80 80 gives 0, which is overlong in three bytes; ED A0 80 gives 0xD800, a surrogate.
    if ((length == 3 && value < 0x800) || (length == 4 && (value < 0x10000 || value > 0x10FFFF))
        || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString systemReason(int error)
{
    // In the user's language, which the application object sets up.
    Application::ensure();
    return QString::fromLocal8Bit(std::strerror(error));
}

QString fileNameText(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    QString text;
    text.reserve(bytes.size());
    // Runs of valid UTF-8 are decoded whole; each byte that begins no
    // sequence stands for itself, escaped.
    qsizetype plain = 0; // start of the bytes not yet decoded
    const auto flush = [&](qsizetype end) {
        if (end > plain)
            text += QString::fromUtf8(bytes.constData() + plain, end - plain);
    };
    for (qsizetype i = 0; i < bytes.size();) {
        if (data[i] < 0x80) {
            ++i;
            continue;
        }
        const int length = sequenceLength(data, bytes.size(), i);
        if (length > 0) {
            i += length;
            continue;
        }
        flush(i);
        text += QChar(char16_t(escapeBase + data[i]));
        plain = ++i;
    }
    flush(bytes.size());
    return text;
}

QByteArray fileNameBytes(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype plain = 0; // start of the characters not yet encoded
    const auto flush = [&](qsizetype end) {
        if (end > plain)
            bytes += QStringView(name).mid(plain, end - plain).toUtf8();
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        // A low surrogate after a high one is half of a real character: U+1F480 is D83D DC80, and
        // its second half must not turn into the byte 0x80.
        const bool escaped =
            c >= escapeBase + 0x80 && c <= escapeBase + 0xFF && (i == 0 || !name.at(i - 1).isHighSurrogate());
        if (!escaped)
            continue;
        // The plain run before the escape is encoded first, which keeps the bytes in order. Runs
        // are encoded whole, so surrogate pairs stay together.
        flush(i);
        bytes += char(c - escapeBase);
        plain = i + 1;
    }
    flush(name.size());
    return bytes;
}

bool holdsNul(const QString &name)
{
    return name.contains(QChar(u'\0'));
}

QString nulInName()
{
    return Translations::translate("Paths", "its name holds a NUL character");
}

} // namespace runtime
