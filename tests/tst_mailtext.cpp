// SPDX-License-Identifier: GPL-3.0-or-later
// The mail-ready text of --print and --signature, from quote texts as the
// picker makes them: CR LF, the quotation, then its separator or, for the
// last quotation of a file, the rest of the file.
#include "MailText.h"

#include <QTest>

class TestMailText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quotation_data();
    void quotation();
    void signature_data();
    void signature();
    void dashes_data();
    void dashes();
};

void TestMailText::quotation_data()
{
    QTest::addColumn<QByteArray>("quoteText");
    QTest::addColumn<QByteArray>("mail");

    // Also the last quotation of a file that ends with a separator.
    QTest::addRow("ended by its separator") << QByteArray("\r\nCDE\r\n \r\n") << QByteArray("CDE\n");
    QTest::addRow("last, with the file's line break") << QByteArray("\r\nFG\r\n") << QByteArray("FG\n");
    QTest::addRow("last, without a line break") << QByteArray("\r\nFG") << QByteArray("FG\n");
    QTest::addRow("last, with several line breaks") << QByteArray("\r\nFG\r\n\r\n\n\r") << QByteArray("FG\n");
    QTest::addRow("several lines") << QByteArray("\r\none\r\ntwo\r\n \r\n") << QByteArray("one\ntwo\n");
    QTest::addRow("empty lines inside are kept")
        << QByteArray("\r\none\r\n\r\ntwo\r\n \r\n") << QByteArray("one\n\ntwo\n");
    QTest::addRow("a line of one space above, from overlapping separators")
        << QByteArray("\r\n \r\nY\r\n \r\n") << QByteArray(" \nY\n");
    QTest::addRow("an empty quotation passed over") << QByteArray("\r\n\r\n \r\nY\r\n \r\n") << QByteArray("\n \nY\n");
    QTest::addRow("trailing blanks of the last line are kept") << QByteArray("\r\nX  \r\n \r\n") << QByteArray("X  \n");
    QTest::addRow("only line breaks") << QByteArray("\r\n\r\n\r\n") << QByteArray("\n");
    QTest::addRow("lone CR and LF line breaks") << QByteArray("\r\na\rb\nc\r\n") << QByteArray("a\nb\nc\n");
    QTest::addRow("UTF-8 stays UTF-8") << QByteArray("\r\nCaf\xc3\xa9 \xe2\x80\x94 ok\r\n")
                                       << QByteArray("Caf\xc3\xa9 \xe2\x80\x94 ok\n");
    QTest::addRow("8-bit becomes UTF-8") << QByteArray("\r\nCaf\xe9 \x93ok\x94\r\n \r\n")
                                         << QByteArray("Caf\xc3\xa9 \xe2\x80\x9cok\xe2\x80\x9d\n");
    QTest::addRow("a NUL byte goes") << QByteArray("\r\nA\0B\r\n", 7) << QByteArray("AB\n");
    QTest::addRow("a separator in the middle stays") << QByteArray("\r\nA\r\n \r\nB\r\n") << QByteArray("A\n \nB\n");
}

void TestMailText::quotation()
{
    QFETCH(QByteArray, quoteText);
    QFETCH(QByteArray, mail);
    QCOMPARE(MailText::quotation(quoteText), mail);
}

void TestMailText::signature_data()
{
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("quoteText");
    QTest::addColumn<QByteArray>("mail");

    // The live file of the update's worked example, X Y CR LF, CR LF, C D E
    // CR LF, space CR LF, CR LF, without the separator.
    QTest::addRow("worked example") << QByteArray("XY\r\n") << QByteArray("\r\nCDE\r\n \r\n")
                                    << QByteArray("XY\n\nCDE\n");
    QTest::addRow("base without a final line break")
        << QByteArray("XY") << QByteArray("\r\nCDE\r\n \r\n") << QByteArray("XY\nCDE\n");
    QTest::addRow("base ending in a lone CR")
        << QByteArray("XY\r") << QByteArray("\r\nQ\r\n") << QByteArray("XY\n\nQ\n");
    QTest::addRow("last quotation with its line break")
        << QByteArray("XY\r\n") << QByteArray("\r\nFG\r\n") << QByteArray("XY\n\nFG\n");
    QTest::addRow("empty base") << QByteArray() << QByteArray("\r\nQ\r\n") << QByteArray("\nQ\n");
    QTest::addRow("8-bit base, UTF-8 quotation") << QByteArray("Jos\xe9\r\n") << QByteArray("\r\n\xc3\xa9t\xc3\xa9\r\n")
                                                 << QByteArray("Jos\xc3\xa9\n\n\xc3\xa9t\xc3\xa9\n");
    QTest::addRow("UTF-8 base, 8-bit quotation") << QByteArray("Jos\xc3\xa9\r\n") << QByteArray("\r\n\x93ok\x94\r\n")
                                                 << QByteArray("Jos\xc3\xa9\n\n\xe2\x80\x9cok\xe2\x80\x9d\n");
}

void TestMailText::signature()
{
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, quoteText);
    QFETCH(QByteArray, mail);
    QCOMPARE(MailText::signature(base, quoteText), mail);
}

void TestMailText::dashes_data()
{
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<MailText::Dashes>("dashes");
    QTest::addColumn<QByteArray>("mail");

    using D = MailText::Dashes;
    QTest::addRow("as in base: the base's own kept")
        << QByteArray("-- \r\nJo\r\n") << D::AsInBase << QByteArray("-- \nJo\n\nQ\n");
    QTest::addRow("as in base: none added") << QByteArray("Jo\r\n") << D::AsInBase << QByteArray("Jo\n\nQ\n");
    QTest::addRow("one: added above a base without") << QByteArray("Jo\r\n") << D::One << QByteArray("-- \nJo\n\nQ\n");
    QTest::addRow("one: the base's own, not a second")
        << QByteArray("-- \r\nJo\r\n") << D::One << QByteArray("-- \nJo\n\nQ\n");
    QTest::addRow("one: \"--\" without its blank is mended")
        << QByteArray("--\nJo\n") << D::One << QByteArray("-- \nJo\n\nQ\n");
    QTest::addRow("one: \"-- Jo\" is a line of text")
        << QByteArray("-- Jo\n") << D::One << QByteArray("-- \n-- Jo\n\nQ\n");
    QTest::addRow("one: empty base") << QByteArray() << D::One << QByteArray("-- \n\nQ\n");
    // Empty lines above the first with text would put the line under them.
    QTest::addRow("one: empty lines above the base's own")
        << QByteArray("\n\r\n-- \nJo\n") << D::One << QByteArray("-- \nJo\n\nQ\n");
    QTest::addRow("one: empty lines above a base without")
        << QByteArray("\nJo\n") << D::One << QByteArray("-- \nJo\n\nQ\n");
    QTest::addRow("one: a base of empty lines alone") << QByteArray("\n\n") << D::One << QByteArray("-- \n\nQ\n");
    QTest::addRow("none: empty lines above the base's own")
        << QByteArray("\n-- \nJo\n") << D::None << QByteArray("Jo\n\nQ\n");
    QTest::addRow("as in base: empty lines above kept")
        << QByteArray("\n-- \nJo\n") << D::AsInBase << QByteArray("\n-- \nJo\n\nQ\n");
    QTest::addRow("none: the base's own left out") << QByteArray("-- \r\nJo\r\n") << D::None << QByteArray("Jo\n\nQ\n");
    QTest::addRow("none: \"--\" left out as well") << QByteArray("--\r\nJo\r\n") << D::None << QByteArray("Jo\n\nQ\n");
    QTest::addRow("none: a base without is unchanged") << QByteArray("Jo\n") << D::None << QByteArray("Jo\n\nQ\n");
    QTest::addRow("none: only the first line counts")
        << QByteArray("Jo\n-- \nX\n") << D::None << QByteArray("Jo\n-- \nX\n\nQ\n");
    QTest::addRow("none: a base of the line alone, without a line break")
        << QByteArray("-- ") << D::None << QByteArray("\nQ\n");
}

void TestMailText::dashes()
{
    QFETCH(QByteArray, base);
    QFETCH(MailText::Dashes, dashes);
    QFETCH(QByteArray, mail);
    QCOMPARE(MailText::signature(base, QByteArray("\r\nQ\r\n \r\n"), dashes), mail);
}

QTEST_GUILESS_MAIN(TestMailText)
#include "tst_mailtext.moc"
