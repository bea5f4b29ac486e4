// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of quote file: what each one's quote text becomes in a
// signature, and how a file's head tells its kind.
#include "Quote.h"
#include "QuoteKind.h"

#include <QTest>

class TestQuoteKind : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void forSignature_data();
    void forSignature();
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

QTEST_GUILESS_MAIN(TestQuoteKind)
#include "tst_quotekind.moc"
