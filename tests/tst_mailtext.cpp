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
    QTest::addRow("empty lines inside are kept") << QByteArray("\r\none\r\n\r\ntwo\r\n \r\n")
                                                 << QByteArray("one\n\ntwo\n");
    QTest::addRow("a line of one space above, from overlapping separators")
        << QByteArray("\r\n \r\nY\r\n \r\n") << QByteArray(" \nY\n");
    QTest::addRow("an empty quotation passed over")
        << QByteArray("\r\n\r\n \r\nY\r\n \r\n") << QByteArray("\n \nY\n");
    QTest::addRow("trailing blanks of the last line are kept") << QByteArray("\r\nX  \r\n \r\n") << QByteArray("X  \n");
    QTest::addRow("only line breaks") << QByteArray("\r\n\r\n\r\n") << QByteArray("\n");
    QTest::addRow("lone CR and LF line breaks") << QByteArray("\r\na\rb\nc\r\n") << QByteArray("a\nb\nc\n");
    QTest::addRow("UTF-8 stays UTF-8") << QByteArray("\r\nCaf\xc3\xa9 \xe2\x80\x94 ok\r\n")
                                       << QByteArray("Caf\xc3\xa9 \xe2\x80\x94 ok\n");
    QTest::addRow("8-bit becomes UTF-8") << QByteArray("\r\nCaf\xe9 \x93ok\x94\r\n \r\n")
                                         << QByteArray("Caf\xc3\xa9 \xe2\x80\x9cok\xe2\x80\x9d\n");
    QTest::addRow("a separator in the middle stays")
        << QByteArray("\r\nA\r\n \r\nB\r\n") << QByteArray("A\n \nB\n");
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
    QTest::addRow("base without a final line break") << QByteArray("XY") << QByteArray("\r\nCDE\r\n \r\n")
                                                     << QByteArray("XY\nCDE\n");
    QTest::addRow("base ending in a lone CR") << QByteArray("XY\r") << QByteArray("\r\nQ\r\n")
                                              << QByteArray("XY\n\nQ\n");
    QTest::addRow("last quotation with its line break") << QByteArray("XY\r\n") << QByteArray("\r\nFG\r\n")
                                                        << QByteArray("XY\n\nFG\n");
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

QTEST_GUILESS_MAIN(TestMailText)
#include "tst_mailtext.moc"
