// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace runtime {

// The conversions between the texts that the settings store and the
// controls hold and the numbers that the program works with. Numbers are
// read and written in the same form whatever the user's locale: digits, an
// optional sign, "." as the decimal point, an optional exponent.

// The number that the whole text holds, blanks around it allowed; none when
// the text is no number (the empty text included) or too large for a double.
std::optional<double> numberOfText(QStringView text);

// The number that the text holds, rounded to a whole number with halves
// going to the even neighbour ("2.5" gives 2, "3.5" gives 4); none when the
// text is no number or the whole number lies outside the 16-bit signed range.
std::optional<qint16> integerOfText(QStringView text);

// The value of the number at the start of the text: blanks are skipped, and
// reading stops at the first character that cannot continue the number
// ("12abc" gives 12). 0 when the text does not begin with a number, and
// when the number is too large for a double.
double leadingNumber(QStringView text);

// The decimal text of a number, with at most 15 significant digits, no
// exponent and no trailing zeros ("10", "8.25", "-0.5").
QString textOfNumber(double value);

// value rounded to four decimal places, halves going to the even neighbour.
double fixedPoint4(double value);

} // namespace runtime
