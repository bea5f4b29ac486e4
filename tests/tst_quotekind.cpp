// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of quote file: what each one's quote text becomes in a
// signature, and how a file's head tells its kind.
#include "Quote.h"
#include "QuoteKind.h"
#include "QuotePicker.h"
#include "TestFiles.h"
#include "ByteFile.h"
#include "Failure.h"

#include <QTest>

class TestQuoteKind : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void forSignature_data();
    void forSignature();
    void lineFeedQuotesPassOverBlanks_data();
    void lineFeedQuotesPassOverBlanks();
};

void TestQuoteKind::forSignature_data()
{
    QTest::addColumn<QuoteKind::Kind>("kind");
    QTest::addColumn<QByteArray>("quoteText");
    QTest::addColumn<QByteArray>("lineBreak");
    QTest::addColumn<QByteArray>("live");

    // The quote format's bytes are the design's: the quote text as the
    // picker made it, its separator included, and CR LF.
    QTest::addRow("quote format, ended by its separator") << QuoteKind::QuoteFormat << QByteArray("\r\nCDE\r\n \r\n")
                                                          << QByteArray("\r\n") << QByteArray("\r\nCDE\r\n \r\n\r\n");
    QTest::addRow("quote format, the last quotation")
        << QuoteKind::QuoteFormat << QByteArray("\r\nFG\r\n") << QByteArray("\r\n") << QByteArray("\r\nFG\r\n\r\n");
    QTest::addRow("LF quotes, ended by its separator")
        << QuoteKind::LineFeedQuotes << QByteArray("\nCDE\n \n") << QByteArray("\n") << QByteArray("\nCDE\n");
    QTest::addRow("LF quotes, the last quotation")
        << QuoteKind::LineFeedQuotes << QByteArray("\nFG\n") << QByteArray("\n") << QByteArray("\nFG\n");
    QTest::addRow("LF quotes, the last with several line breaks")
        << QuoteKind::LineFeedQuotes << QByteArray("\nFG\n\n\n") << QByteArray("\n") << QByteArray("\nFG\n");
    QTest::addRow("LF quotes, a line of one space above, from overlapping separators")
        << QuoteKind::LineFeedQuotes << QByteArray("\n \nY\n \n") << QByteArray("\n") << QByteArray("\n \nY\n");
    QTest::addRow("collection, empty lines at its end")
        << QuoteKind::Collection << QByteArray("A\n\n") << QByteArray("\n") << QByteArray("A\n");
    // A NUL after the file's first 8 KiB, which the text check does not see.
    QTest::addRow("quote format, a NUL byte goes") << QuoteKind::QuoteFormat << QByteArray("\r\nA\0B\r\n \r\n", 10)
                                                   << QByteArray("\r\n") << QByteArray("\r\nAB\r\n \r\n\r\n");
    QTest::addRow("collection, a NUL byte goes")
        << QuoteKind::Collection << QByteArray("A\0B", 3) << QByteArray("\n") << QByteArray("AB\n");
    QTest::addRow("collection") << QuoteKind::Collection << QByteArray("A\nB") << QByteArray("\n")
                                << QByteArray("A\nB\n");
    QTest::addRow("CR LF collection") << QuoteKind::CrLfCollection << QByteArray("A\r\nB") << QByteArray("\r\n")
                                      << QByteArray("A\r\nB\r\n");
}

void TestQuoteKind::forSignature()
{
    QFETCH(QuoteKind::Kind, kind);
    QFETCH(QByteArray, quoteText);
    QFETCH(QByteArray, lineBreak);
    QFETCH(QByteArray, live);
    QCOMPARE(QuoteKind::lineBreak(kind), lineBreak);
    QCOMPARE((Quote{quoteText, kind}.forSignature()), live);
}

void TestQuoteKind::lineFeedQuotesPassOverBlanks_data()
{
    QTest::addColumn<QByteArray>("content");
    // For the starts 1, 2, ...: the quote text each gives; empty for a
    // pick that fails.
    QTest::addColumn<QByteArrayList>("shown");

    // A, a quotation of two spaces, B: the blank one's starts go to B, as
    // in a collection.
    QByteArrayList passedOver;
    for (int start = 1; start <= 11; ++start)
        passedOver << (start <= 7 ? QByteArray("\nB\n") : QByteArray("\nA\n \n"));
    QTest::addRow("a quotation of blanks") << QByteArray("A\n \n  \n \nB\n") << passedOver;
    // The last quotation is a line break of its own: the first is shown.
    QTest::addRow("a line break after the last separator")
        << QByteArray("A\n \nB\n \n\n") << QByteArrayList{"\nB\n \n", "\nB\n \n", "\nA\n \n", "\nA\n \n", "\nA\n \n",
                                                          "\nA\n \n", "\nA\n \n", "\nA\n \n", "\nA\n \n"};
    QTest::addRow("only blanks") << QByteArray("  \n \n\t\n") << QByteArrayList(7, QByteArray());
}

void TestQuoteKind::lineFeedQuotesPassOverBlanks()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArrayList, shown);
    QCOMPARE(shown.size(), content.size());
    TestFolder folder;
    runtime::ByteFile file(folder.write(QStringLiteral("quotes.txt"), content));
    QCOMPARE(QuotePicker::kindOf(file), QuoteKind::LineFeedQuotes);
    for (qint64 start = 1; start <= content.size(); ++start) {
        QByteArray text;
        try {
            text = QuotePicker::quoteTextAt(file, QuoteKind::LineFeedQuotes, start);
        } catch (const runtime::Failure &failure) {
            QVERIFY2(failure.message().contains(QStringLiteral("holds no quotations")), qPrintable(failure.message()));
        }
        QVERIFY2(text == shown.at(start - 1),
                 qPrintable(
                     QStringLiteral("start %1: %2").arg(start).arg(QString::fromLatin1(text.toPercentEncoding()))));
    }
}

QTEST_GUILESS_MAIN(TestQuoteKind)
#include "tst_quotekind.moc"
