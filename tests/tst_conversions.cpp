// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/Conversions.h"

#include <QTest>

#include <optional>

// The conversions between stored or typed texts and numbers.
class TestConversions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conversions_data();
    void conversions();
};

namespace {

// The order matters: the row helper in conversions_data() uses an enumerator's number as the index
// into its list of names, so a new enumerator needs its name at the same place there.
enum class Conversion { Integer, Number, Leading, Text, Fixed4 };

// Marks a row whose text must give no result; conversions() holds its isValid(), which is false,
// against has_value().
const QVariant fails;

} // namespace

Q_DECLARE_METATYPE(Conversion)

void TestConversions::conversions_data()
{
    QTest::addColumn<Conversion>("conversion");
    QTest::addColumn<QVariant>("input");
    // An invalid QVariant: the conversion gives nothing.
    QTest::addColumn<QVariant>("expected");

    // The kind goes before the row's name because names recur: "empty" is a row for both integers
    // and leading numbers, and comes out as "integer: empty" and "leading: empty".
    const auto row = [](Conversion conversion, const char *name, const QVariant &input, const QVariant &expected) {
        static const char *const names[] = {"integer", "number", "leading", "text", "four places"};
        QTest::addRow("%s: %s", names[int(conversion)], name) << conversion << input << expected;
    };
    const auto text = [](const char *utf8) { return QVariant(QString::fromUtf8(utf8)); };
    const auto integer = [&](const char *name, const char *input, const QVariant &expected) {
        row(Conversion::Integer, name, text(input), expected);
    };
    integer("whole", "7", 7);
    integer("blanks around", " \t7 ", 7);
    integer("plus sign", "+3", 3);
    // Ties go to the even neighbour: 2.5 lies halfway between 2 and 3 and gives 2, while 3.5 gives
    // 4. Further down, 2.4999 and 2.51 are no ties and go to the nearer number.
    integer("2.5 to the even 2", "2.5", 2);
    integer("3.5 to the even 4", "3.5", 4);
    integer("0.5 to the even 0", "0.5", 0);
    integer("-2.5 to the even -2", "-2.5", -2);
    integer("-3.5 to the even -4", "-3.5", -4);
    integer("below a half rounds down", "2.4999", 2);
    integer("above a half rounds up", "2.51", 3);
    integer("exponent", "1e2", 100);
    integer("largest", "32767", 32767);
    integer("smallest", "-32768", -32768);
    // Rounding comes before the range check: -32768.5 becomes -32768, which a qint16 holds, but
    // 32767.5 becomes 32768, one past its largest value, and fails.
    integer("-32768.5 to the even -32768", "-32768.5", -32768);
    integer("32767.5 rounds out of range", "32767.5", fails);
    integer("just above the range", "32768", fails);
    integer("just below the range", "-32769", fails);
    integer("letters", "abc", fails);
    integer("empty", "", fails);
    integer("only blanks", "  ", fails);
    integer("number then letters", "12abc", fails);
    integer("hexadecimal", "0x10", fails);
    integer("decimal comma", "1,5", fails);
    integer("blank inside", "1 2", fails);
    integer("infinity", "inf", fails);
    integer("too large for a double", "1e999", fails);

    const auto number = [&](const char *name, const char *input, const QVariant &expected) {
        row(Conversion::Number, name, text(input), expected);
    };
    number("fraction kept", "12.5", 12.5);
    number("blanks around", " 8.25\t", 8.25);
    number("no whole part", "-.5", -0.5);
    number("no fraction digits", "5.", 5.0);
    // The two ends of a double's range differ: 1e-999 gives 0, but 1e400 gives no result rather
    // than infinity.
    number("too small is 0", "1e-999", 0.0);
    number("exponent without digits", "12e", fails);
    number("not a number", "nan", fails);
    number("too large", "1e400", fails);
    number("sign alone", "-", fails);
    number("point alone", ".", fails);

    // leadingNumber() returns a plain double and so has no failing result: a text without a number
    // gives 0, and what follows the number is passed over.
    const auto leading = [&](const char *name, const char *input, double expected) {
        row(Conversion::Leading, name, text(input), expected);
    };
    leading("number then letters", "12abc", 12);
    leading("letters", "abc", 0);
    leading("empty", "", 0);
    leading("blanks before", " \t10.5pt", 10.5);
    // Blanks between digits are skipped, so "1 2" reads as 12 here, while the same text fails as
    // an integer.
    leading("blanks inside", "1 2", 12);
    leading("blank after the sign", "- 3", -3);
    leading("negative", "-3x", -3);
    leading("no whole part", "+.5", 0.5);
    leading("point alone", ".", 0);
    leading("sign alone", "-", 0);
    leading("second point stops", "1.2.3", 1.2);
    leading("exponent", "1e2x", 100);
    leading("exponent without digits", "12e", 12);
    leading("exponent sign without digits", "12e+", 12);
    leading("too large for a double", "1e999", 0);

    const auto textOf = [&](const char *name, double value, const char *expected) {
        row(Conversion::Text, name, value, text(expected));
    };
    textOf("whole", 10, "10");
    textOf("fraction", 8.25, "8.25");
    textOf("zero", 0, "0");
    textOf("negative zero", -0.0, "0");
    textOf("negative", -2, "-2");
    textOf("a tenth", 0.1, "0.1");
    // Fifteen significant digits are kept: two thirds ends in a rounded 7, and 123456789012345678
    // keeps 123456789012346, with three zeros to fill its places.
    textOf("a third to 15 digits", 1.0 / 3, "0.333333333333333");
    textOf("two thirds rounded", 2.0 / 3, "0.666666666666667");
    textOf("small, no exponent", 1e-5, "0.00001");
    textOf("large, no exponent", 1e20, "100000000000000000000");
    textOf("beyond 15 digits", 123456789012345678.0, "123456789012346000");
    textOf("rounds up to a power of ten", 9.999999999999998, "10");

    const auto fixed = [&](const char *name, double value, double expected) {
        row(Conversion::Fixed4, name, value, expected);
    };
    fixed("kept", 9.75, 9.75);
    fixed("cut to four places", 10.33333, 10.3333);
    // 0.03125 and 0.09375 are exact in binary, so these are true ties at the fourth place: 312.5
    // ten-thousandths go to 312, and 937.5 go to 938.
    fixed("half to the even below", 0.03125, 0.0312);
    fixed("half to the even above", 0.09375, 0.0938);
    fixed("negative half", -0.03125, -0.0312);
}

void TestConversions::conversions()
{
    QFETCH(Conversion, conversion);
    QFETCH(QVariant, input);
    QFETCH(QVariant, expected);

    switch (conversion) {
    case Conversion::Integer: {
        const std::optional<qint16> result = runtime::integerOfText(input.toString());
        // Presence is compared first: a mismatch returns from the test here, so below this line a
        // result means that the row has a number to compare with.
        QCOMPARE(result.has_value(), expected.isValid());
        if (result)
            QCOMPARE(int(*result), expected.toInt());
        break;
    }
    case Conversion::Number: {
        const std::optional<double> result = runtime::numberOfText(input.toString());
        QCOMPARE(result.has_value(), expected.isValid());
        if (result)
            QCOMPARE(*result, expected.toDouble());
        break;
    }
    case Conversion::Leading:
        // QCOMPARE allows doubles a tiny relative difference, but an expected 0 is matched by 0
        // alone.
        QCOMPARE(runtime::leadingNumber(input.toString()), expected.toDouble());
        break;
    case Conversion::Text:
        QCOMPARE(runtime::textOfNumber(input.toDouble()), expected.toString());
        break;
    case Conversion::Fixed4:
        QCOMPARE(runtime::fixedPoint4(input.toDouble()), expected.toDouble());
        break;
    }
}

QTEST_GUILESS_MAIN(TestConversions)
#include "tst_conversions.moc"
