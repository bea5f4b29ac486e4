// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversions.h"

#include <QByteArray>

#include <cmath>
#include <limits>

namespace runtime {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The longest number at the start of a text, as plain ASCII.
struct Scan
{
    QByteArray number; // what was taken, blanks left out
    qsizetype end = 0; // index just after the last character taken
    bool hasDigits = false;
    bool negativeExponent = false;
};

// Reads [sign] digits [. digits] [e [sign] digits] from the start of text.
// With skipInnerBlanks, blanks anywhere before the end of the number are
// passed over; otherwise only those in front of it.
Scan scanNumber(QStringView text, bool skipInnerBlanks)
{
    Scan scan;
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i]))
            ++i;
    };
    const auto innerBlanks = [&] {
        if (skipInnerBlanks)
            skipBlanks();
    };
    const auto digits = [&](QByteArray &into) {
        bool any = false;
        for (innerBlanks(); i < text.size() && isDigit(text[i]); innerBlanks()) {
            into += char(text[i].unicode());
            ++i;
            any = true;
        }
        return any;
    };

    skipBlanks();
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        scan.number += char(text[i].unicode());
        ++i;
    }
    bool any = digits(scan.number);
    innerBlanks();
    if (i < text.size() && text[i] == u'.') {
        ++i;
        QByteArray fraction;
        const bool anyFraction = digits(fraction);
        if (anyFraction)
            scan.number += '.' + fraction;
        any = any || anyFraction;
    }
    if (!any)
        return Scan();
    scan.hasDigits = true;
    scan.end = i;

    // An exponent counts only when digits follow it: "12e" is 12.
    innerBlanks();
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        QByteArray exponent("e");
        innerBlanks();
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
            scan.negativeExponent = text[i] == u'-';
            exponent += char(text[i].unicode());
            ++i;
        }
        if (digits(exponent)) {
            scan.number += exponent;
            scan.end = i;
        } else {
            scan.negativeExponent = false;
        }
    }
    return scan;
}

// The value of a scanned number; none when it is too large for a double.
// Too small a number is 0.
std::optional<double> valueOf(const Scan &scan)
{
    bool ok = false;
    const double value = scan.number.toDouble(&ok);
    if (ok && std::isfinite(value))
        return value;
    if (scan.negativeExponent)
        return 0.0;
    return std::nullopt;
}

} // namespace

std::optional<double> numberOfText(QStringView text)
{
    const Scan scan = scanNumber(text, false);
    if (!scan.hasDigits)
        return std::nullopt;
    for (qsizetype i = scan.end; i < text.size(); ++i) {
        if (!isBlank(text[i]))
            return std::nullopt;
    }
    return valueOf(scan);
}

std::optional<qint16> integerOfText(QStringView text)
{
    const std::optional<double> number = numberOfText(text);
    if (!number)
        return std::nullopt;
    // The default rounding mode, which the program never changes, takes
    // halves to the even neighbour.
    const double whole = std::nearbyint(*number);
    if (whole < std::numeric_limits<qint16>::min() || whole > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(whole);
}

double leadingNumber(QStringView text)
{
    const Scan scan = scanNumber(text, true);
    if (!scan.hasDigits)
        return 0.0;
    return valueOf(scan).value_or(0.0);
}

QString textOfNumber(double value)
{
    if (value == 0.0 || !std::isfinite(value))
        return QStringLiteral("0");

    // Fifteen significant digits, as d.dddddddddddddde±x, laid out again
    // without the exponent.
    const QString scientific = QString::number(value, 'e', 14);
    const qsizetype e = scientific.indexOf(u'e');
    const bool negative = scientific.startsWith(u'-');
    QString digits = scientific.left(e).remove(u'-').remove(u'.');
    const int exponent = scientific.mid(e + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);

    const qsizetype point = exponent + 1; // digits before the decimal point
    QString text;
    if (point <= 0)
        text = QStringLiteral("0.") + QString(-point, u'0') + digits;
    else if (point >= digits.size())
        text = digits + QString(point - digits.size(), u'0');
    else
        text = digits.left(point) + u'.' + digits.mid(point);
    return negative ? u'-' + text : text;
}

double fixedPoint4(double value)
{
    if (!std::isfinite(value))
        return value;
    return std::nearbyint(value * 10000.0) / 10000.0;
}

} // namespace runtime
