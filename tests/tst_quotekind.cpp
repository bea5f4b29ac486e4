// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of quote file: what each one's quote text becomes in a
// signature, and how a file's head tells its kind.
#include "quotes/MailText.h"
#include "quotes/Quote.h"
#include "quotes/QuoteDisplay.h"
#include "quotes/QuoteGrammar.h"
#include "quotes/QuoteKind.h"
#include "quotes/QuotePicker.h"
#include "quotes/QuoteSources.h"
#include "quotes/QuoteWalker.h"
#include "runtime/ByteFile.h"
#include "runtime/Failure.h"
#include "runtime/Random.h"
#include "runtime/StandardError.h"
#include "runtime/TextCodec.h"
#include "tests/Sources.h"
#include "tests/TestFiles.h"

#include <QProcess>
#include <QStandardPaths>

#include <QTest>

// Checks how a quote file's kind is told and what a picked quotation becomes in a signature, a
// mail or on screen. Qt Test runs a function whose name ends in _data first, to fill a table; the
// test of the same name then runs once for each row and fetches its columns by name and type. Some
// tests work on bytes in memory, the others write a file to a temporary folder and go through
// QuotePicker, QuoteGrammar or QuoteWalker. Starts count the file's bytes from 1. Tests that need
// strfile or a Debian collection are skipped where it is missing.
class TestQuoteKind : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void forSignature_data();
    void forSignature();
    void liveFileInTheBaseForm_data();
    void liveFileInTheBaseForm();
    void lineFeedQuotesPassOverBlanks_data();
    void lineFeedQuotesPassOverBlanks();
    void detection_data();
    void detection();
    void byteOrderMarkIsNoText_data();
    void byteOrderMarkIsNoText();
    void fileWithoutSeparatorIsTold_data();
    void fileWithoutSeparatorIsTold();
    void rotatedCollections_data();
    void rotatedCollections();
    void eightBitCollection_data();
    void eightBitCollection();
    void separatorTheIndexNames_data();
    void separatorTheIndexNames();
};

namespace {

// U+FEFF in UTF-8. Its three bytes put a marked file's text at byte 4, counted from 1, so starts 1
// to 3 fall inside the mark.
const QByteArray bom("\xEF\xBB\xBF");

// Runs a program of the system's with arguments, failing the test when it
// does not end well; its standard output.
QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to 30 seconds. The order of the conditions matters: the exit status and code mean
    // something once the process has finished, and the first condition cuts off the others where
    // it has not.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

} // namespace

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
    // With no separator line at its end the text still gets the same CR LF after it as the row
    // above: the addition does not depend on how the quotation ended.
    QTest::addRow("quote format, the last quotation")
        << QuoteKind::QuoteFormat << QByteArray("\r\nFG\r\n") << QByteArray("\r\n") << QByteArray("\r\nFG\r\n\r\n");
    // Unlike the quote format, this kind loses its separator: from "\nCDE\n \n" the final line of
    // one space goes, and the line feed that ends CDE stays. Nothing is added after it.
    QTest::addRow("LF quotes, ended by its separator")
        << QuoteKind::LineFeedQuotes << QByteArray("\nCDE\n \n") << QByteArray("\n") << QByteArray("\nCDE\n");
    QTest::addRow("LF quotes, the last quotation")
        << QuoteKind::LineFeedQuotes << QByteArray("\nFG\n") << QByteArray("\n") << QByteArray("\nFG\n");
    // Three line feeds at the end shrink to one, so a last quotation followed by empty lines gives
    // the same bytes as the row above.
    QTest::addRow("LF quotes, the last with several line breaks")
        << QuoteKind::LineFeedQuotes << QByteArray("\nFG\n\n\n") << QByteArray("\n") << QByteArray("\nFG\n");
    // Trimming works on the end alone. The line of one space above Y belongs to the text and
    // stays, while the same line below Y is the separator and goes.
    QTest::addRow("LF quotes, a line of one space above, from overlapping separators")
        << QuoteKind::LineFeedQuotes << QByteArray("\n \nY\n \n") << QByteArray("\n") << QByteArray("\n \nY\n");
    QTest::addRow("collection, empty lines at its end")
        << QuoteKind::Collection << QByteArray("A\n\n") << QByteArray("\n") << QByteArray("A\n");
    // A NUL after the file's first 8 KiB, which the text check does not see.
    QTest::addRow("quote format, a NUL byte goes") << QuoteKind::QuoteFormat << QByteArray("\r\nA\0B\r\n \r\n", 10)
                                                   << QByteArray("\r\n") << QByteArray("\r\nAB\r\n \r\n\r\n");
    // The length is given because a QByteArray made from a plain C string would stop at the NUL
    // and hold just "A".
    QTest::addRow("collection, a NUL byte goes")
        << QuoteKind::Collection << QByteArray("A\0B", 3) << QByteArray("\n") << QByteArray("AB\n");
    QTest::addRow("collection") << QuoteKind::Collection << QByteArray("A\nB") << QByteArray("\n")
                                << QByteArray("A\nB\n");
    QTest::addRow("CR LF collection") << QuoteKind::CrLfCollection << QByteArray("A\r\nB") << QByteArray("\r\n")
                                      << QByteArray("A\r\nB\r\n");
    QTest::addRow("paragraphs") << QuoteKind::Paragraphs << QByteArray("A\nB") << QByteArray("\n")
                                << QByteArray("A\nB\n");
    QTest::addRow("CR LF paragraphs, a trimmed quote format")
        << QuoteKind::CrLfParagraphs << QByteArray("A\r\nB") << QByteArray("\r\n") << QByteArray("A\r\nB\r\n");
}

void TestQuoteKind::forSignature()
{
    QFETCH(QuoteKind::Kind, kind);
    QFETCH(QByteArray, quoteText);
    QFETCH(QByteArray, lineBreak);
    QFETCH(QByteArray, live);
    // The line break goes by the kind, not by the text: it is the same in rows of one kind whether
    // or not the quotation itself holds a line break.
    QCOMPARE(QuoteKind::lineBreak(kind), lineBreak);
    // The extra parentheses keep QCOMPARE, a macro, from taking the comma inside the braces as the
    // end of its first argument.
    QCOMPARE((Quote{quoteText, kind}.forSignature()), live);
}

void TestQuoteKind::liveFileInTheBaseForm_data()
{
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QuoteKind::Kind>("kind");
    QTest::addColumn<QByteArray>("quoteText");
    QTest::addColumn<QByteArray>("encoding");
    // What follows the base file in the live file.
    QTest::addColumn<QByteArray>("live");

    namespace K = QuoteKind;
    // The quotation that several rows share, so that the difference in their results comes from
    // the base alone: CR LF bases keep it and add CR LF, the others get "\nCDE\n".
    const QByteArray format("\r\nCDE\r\n \r\n");
    // A CR LF base: the bytes as they always were.
    QTest::addRow("CR LF base, quote format")
        << QByteArray("XY\r\n") << K::QuoteFormat << format << QByteArray() << QByteArray("\r\nCDE\r\n \r\n\r\n");
    // The base is plain ASCII and no encoding is named, so the byte E9 goes into the live file as
    // it stands.
    QTest::addRow("CR LF base, 8-bit quotation")
        << QByteArray("XY\r\n") << K::QuoteFormat << QByteArray("\r\nCaf\xe9\r\n \r\n") << QByteArray()
        << QByteArray("\r\nCaf\xe9\r\n \r\n\r\n");
    // The same quotation after a base that holds UTF-8: E9 now becomes C3 A9, since one file
    // cannot hold both encodings and still be read as one. The CR LF lines and the separator stay
    // as in the row above.
    QTest::addRow("CR LF base in UTF-8, 8-bit quotation")
        << QByteArray("Jos\xc3\xa9\r\n") << K::QuoteFormat << QByteArray("\r\nCaf\xe9\r\n \r\n") << QByteArray()
        << QByteArray("\r\nCaf\xc3\xa9\r\n \r\n\r\n");
    // A CR LF base does not change a collection's own line feeds, and no empty line goes in front.
    // After an LF base, further down, the same quotation gets a line feed before it.
    QTest::addRow("CR LF base, collection")
        << QByteArray("XY\r\n") << K::Collection << QByteArray("A\nB") << QByteArray() << QByteArray("A\nB\n");
    // The base's head is all x, without a line break, so the head alone would look like a base
    // without one. The CR LF that the test puts into the end of the file has to decide, and the
    // result is that of the other CR LF bases.
    QTest::addRow("a first line past the head, ended by CR LF")
        << QByteArray(Quote::baseHeadLength, 'x') << K::QuoteFormat << format << QByteArray()
        << QByteArray("\r\nCDE\r\n \r\n\r\n");
    // An LF base, or one without a line break: LF lines, no separator.
    QTest::addRow("LF base, quote format")
        << QByteArray("XY\n") << K::QuoteFormat << format << QByteArray() << QByteArray("\nCDE\n");
    QTest::addRow("LF base, the quote format's last quotation")
        << QByteArray("XY\n") << K::QuoteFormat << QByteArray("\r\nFG\r\n\r\n") << QByteArray() << QByteArray("\nFG\n");
    // A CR LF inside the quotation becomes a line feed as well, so the live file does not mix the
    // two forms. The separator at the end goes.
    QTest::addRow("LF base, LF quotes") << QByteArray("XY\n") << K::LineFeedQuotes << QByteArray("\nA\r\nB\n \n")
                                        << QByteArray() << QByteArray("\nA\nB\n");
    QTest::addRow("LF base, collection") << QByteArray("XY\n") << K::Collection << QByteArray("A\nB") << QByteArray()
                                         << QByteArray("\nA\nB\n");
    QTest::addRow("LF base, CR LF collection")
        << QByteArray("XY\n") << K::CrLfCollection << QByteArray("A\r\nB") << QByteArray() << QByteArray("\nA\nB\n");
    QTest::addRow("base without a line break")
        << QByteArray("XY") << K::QuoteFormat << format << QByteArray() << QByteArray("\nCDE\n");
    // With no bytes there is no line break to follow, and the result is that of a base without
    // one: LF lines, with the leading line feed kept.
    QTest::addRow("empty base") << QByteArray() << K::QuoteFormat << format << QByteArray() << QByteArray("\nCDE\n");
    // With no encoding named, the bytes 93 and 94 are read as Windows-1252, where they are the
    // curly quotation marks U+201C and U+201D. In Latin-1 they would be control characters.
    QTest::addRow("LF base, 8-bit quotation becomes UTF-8")
        << QByteArray("XY\n") << K::QuoteFormat << QByteArray("\r\n\x93ok\x94\r\n \r\n") << QByteArray()
        << QByteArray("\n\xe2\x80\x9cok\xe2\x80\x9d\n");
    // The quotation's encoding is named here, and it decides: the six KOI8-R bytes become six
    // Cyrillic letters of two UTF-8 bytes each. Read as in the row above, they would be accented
    // Latin letters.
    QTest::addRow("LF base, KOI8-R quotation becomes UTF-8")
        << QByteArray("Jos\xc3\xa9\n") << K::Collection << QByteArray("\xf0\xd2\xc9\xd7\xc5\xd4")
        << QByteArray("KOI8-R") << QByteArray("\n\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\n");
    // The base becomes UTF-8 too: the live file has one encoding.
    QTest::addRow("8-bit LF base, 8-bit quotation becomes UTF-8")
        << QByteArray("Jos\xe9\n") << K::QuoteFormat << QByteArray("\r\nCaf\xe9\r\n \r\n") << QByteArray()
        << QByteArray("\nCaf\xc3\xa9\n");
}

void TestQuoteKind::liveFileInTheBaseForm()
{
    QFETCH(QByteArray, base);
    QFETCH(QuoteKind::Kind, kind);
    QFETCH(QByteArray, quoteText);
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, live);
    Quote quote(quoteText, kind);
    quote.encoding = encoding;
    // The file's last bytes, handed over apart from its head. A base as long as the head stands
    // for a longer file whose line goes on past it, so a CR LF that the head does not show is
    // added here; for the shorter bases these are simply their last two bytes.
    const QByteArray end = base.right(2) + (base.size() >= Quote::baseHeadLength ? "\r\n" : "");
    // The head is cut to the base's size, because QByteArrayView::first must not be asked for more
    // bytes than there are.
    QCOMPARE(quote.forSignature(QByteArrayView(base).first(qMin<qsizetype>(base.size(), Quote::baseHeadLength)), end),
             live);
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
    // The separators begin at bytes 2 and 7. Starts 1 and 2 find the first one and would land on
    // the two spaces, so they go on to B; starts 3 to 7 find the second one and reach B directly.
    // From start 8 on no separator follows, and the pick wraps round to A.
    for (int start = 1; start <= 11; ++start)
        passedOver << (start <= 7 ? QByteArray("\nB\n") : QByteArray("\nA\n \n"));
    QTest::addRow("a quotation of blanks") << QByteArray("A\n \n  \n \nB\n") << passedOver;
    // The last quotation is a line break of its own: the first is shown.
    QTest::addRow("a line break after the last separator")
        << QByteArray("A\n \nB\n \n\n") << QByteArrayList{"\nB\n \n", "\nB\n \n", "\nA\n \n", "\nA\n \n", "\nA\n \n",
                                                          "\nA\n \n", "\nA\n \n", "\nA\n \n", "\nA\n \n"};
    // Seven bytes, so seven starts, and an empty text for each of them: with nothing but blanks to
    // pass over, the pick has to fail instead of going round without end.
    QTest::addRow("only blanks") << QByteArray("  \n \n\t\n") << QByteArrayList(7, QByteArray());
}

void TestQuoteKind::lineFeedQuotesPassOverBlanks()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArrayList, shown);
    // The loop below reads shown.at(start - 1) for every byte of the content, so a row with too
    // few texts has to stop here.
    QCOMPARE(shown.size(), content.size());
    TestFolder folder;
    runtime::ByteFile file(folder.write(QStringLiteral("quotes.txt"), content));
    QCOMPARE(QuotePicker::kindOf(file), QuoteKind::LineFeedQuotes);
    for (qint64 start = 1; start <= content.size(); ++start) {
        QByteArray text;
        try {
            text = QuoteGrammar::quoteTextAt(file, QuoteKind::LineFeedQuotes, start);
        } catch (const runtime::Failure &failure) {
            // A failure leaves the text empty, and the comparison below then passes just where the
            // row expects no quotation. A pick that fails where a text is expected, or gives one
            // where none is, is caught there too.
            QVERIFY2(failure.message().contains(QStringLiteral("holds no quotations")), qPrintable(failure.message()));
        }
        // Percent encoding makes line feeds, carriage returns and blanks visible in the message;
        // printed raw, many of these texts would look alike.
        QVERIFY2(text == shown.at(start - 1),
                 qPrintable(
                     QStringLiteral("start %1: %2").arg(start).arg(QString::fromLatin1(text.toPercentEncoding()))));
    }
}

void TestQuoteKind::detection_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QuoteKind::Kind>("kind");

    const QByteArray sep("\r\n \r\n");
    // Where both kinds of separator line stand, the one more often there
    // decides; a tie keeps the rule that counted nothing: the quote format
    // with CR LF, a collection without.
    QTest::addRow("CR LF collection with one line of a space")
        << QByteArray("A\r\n%\r\nart\r\n \r\nwork\r\n%\r\nB\r\n%\r\n") << QuoteKind::CrLfCollection;
    // The row names are printf formats, so "%%" stands for one percent sign. One line of it stands
    // against two separators here, and the separators win.
    QTest::addRow("quote format with one %% line in a quotation")
        << QByteArray("A\r\n%\r\nB" + sep + "C" + sep + "D\r\n") << QuoteKind::QuoteFormat;
    // A tie, one against one. With CR LF lines it goes to the quote format; the LF tie below goes
    // to a collection.
    QTest::addRow("CR LF, one of each") << QByteArray("A\r\n%\r\nB" + sep + "C\r\n") << QuoteKind::QuoteFormat;
    QTest::addRow("LF, more lines of a space") << QByteArray("A\n%\nB\n \nC\n \nD\n") << QuoteKind::LineFeedQuotes;
    QTest::addRow("LF, more %% lines") << QByteArray("A\n \nB\n%\nC\n%\nD\n") << QuoteKind::Collection;
    QTest::addRow("LF, one of each") << QByteArray("A\n \nB\n%\nC\n") << QuoteKind::Collection;
    // A line of one space at the very start has no line break before it and does not count, which
    // leaves one line of "%" against none. If it counted, this would be a tie and the result the
    // quote format.
    QTest::addRow("a line of a space first is no separator")
        << QByteArray(" \r\nA\r\n%\r\nB\r\n") << QuoteKind::CrLfCollection;
    // The mark must not hide the line of "%": without passing over it, the first line would be the
    // mark and a percent sign, which is no separator.
    QTest::addRow("a byte order mark before the first %% line") << QByteArray(bom + "%\nA\n") << QuoteKind::Collection;
    // The mark does not make a separator of the line after it either: this is still the file's
    // first line. With no separator left, the quote format is the answer, as for the mark alone.
    QTest::addRow("a byte order mark before a line of a space") << QByteArray(bom + " \nA\n") << QuoteKind::QuoteFormat;
    QTest::addRow("a byte order mark alone") << bom << QuoteKind::QuoteFormat;
}

void TestQuoteKind::detection()
{
    QFETCH(QByteArray, head);
    QFETCH(QuoteKind::Kind, kind);
    QCOMPARE(QuoteKind::of(head, true), kind);
}

void TestQuoteKind::byteOrderMarkIsNoText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QuoteKind::Kind>("kind");
    // Every quote text that the starts give, in no order.
    QTest::addColumn<QByteArrayList>("shown");

    // The mark and the first line of "%" together must not count as a quotation: the starts give A
    // and B and nothing before A.
    QTest::addRow("collection, a %% line first")
        << QByteArray(bom + "%\nA\n%\nB\n%\n") << QuoteKind::Collection << QByteArrayList{"A", "B"};
    QTest::addRow("collection, a quotation first")
        << QByteArray(bom + "A\n%\nB\n") << QuoteKind::Collection << QByteArrayList{"A", "B"};
    QTest::addRow("CR LF collection") << QByteArray(bom + "%\r\nA\r\n%\r\nB\r\n") << QuoteKind::CrLfCollection
                                      << QByteArrayList{"A", "B"};
    // In the quote format the text begins with a CR LF of its own, put before the quotation. The
    // mark must show up neither before nor after it.
    QTest::addRow("quote format") << QByteArray(bom + "A\r\n \r\nB\r\n") << QuoteKind::QuoteFormat
                                  << QByteArrayList{"\r\nA\r\n \r\n", "\r\nB\r\n"};
    QTest::addRow("LF quotes") << QByteArray(bom + "A\n \nB\n") << QuoteKind::LineFeedQuotes
                               << QByteArrayList{"\nA\n \n", "\nB\n"};
}

void TestQuoteKind::byteOrderMarkIsNoText()
{
    QFETCH(QByteArray, content);
    QFETCH(QuoteKind::Kind, kind);
    QFETCH(QByteArrayList, shown);
    TestFolder folder;
    runtime::ByteFile file(folder.write(QStringLiteral("quotes.txt"), content));
    QCOMPARE(QuotePicker::kindOf(file), kind);
    QSet<QByteArray> seen;
    // Begins at 1, so the starts inside the mark are tried as well, and goes through all the bytes
    // so that no quotation is missed.
    for (qint64 start = 1; start <= content.size(); ++start) {
        const QByteArray text = QuoteGrammar::quoteTextAt(file, kind, start);
        QVERIFY2(shown.contains(text),
                 qPrintable(
                     QStringLiteral("start %1: %2").arg(start).arg(QString::fromLatin1(text.toPercentEncoding()))));
        seen.insert(text);
    }
    // Each text seen was found among the expected ones above, so equal counts mean that every
    // expected quotation came up too.
    QCOMPARE(seen.size(), shown.size());
}

void TestQuoteKind::fileWithoutSeparatorIsTold_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("told");

    // 24 lines are the most that pass without a word; the rows below add one more to stand just
    // past that bound.
    QByteArray lines;
    for (int line = 1; line <= 24; ++line)
        lines += "line " + QByteArray::number(line) + "\n";
    QTest::addRow("24 lines") << lines << false;
    QTest::addRow("25 lines") << lines + "last\n" << true;
    // The last line counts even without a line break at its end: 24 line feeds, but 25 lines.
    QTest::addRow("25 lines, the last without a line break") << lines + "last" << true;
    QTest::addRow("25 CR LF lines after a byte order mark")
        << bom + QByteArray(lines + "last\n").replace("\n", "\r\n") << true;
    // More lines than the bound, but one of them is a single space between two line breaks. The
    // file has a separator and is not one long quotation, so nothing is said.
    QTest::addRow("25 lines with a separator") << lines + " \nlast\n" << false;
}

void TestQuoteKind::fileWithoutSeparatorIsTold()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, told);
    TestFolder folder;
    // A name of its own for each row: a file is told once a run.
    const QString path = folder.write(QString::fromLatin1(QTest::currentDataTag()), content);
    QStringList lines;
    // The hook keeps a reference to the local list of lines, so it must be taken off before this
    // function returns.
    runtime::StandardError::setHook([&lines](const QString &line) { lines << line; });
    runtime::Random random;
    const QuoteSources sources = sourcesOf({path});
    // Three picks from one file: the message may come with the first and must not come again with
    // the others.
    for (int pick = 0; pick < 3; ++pick)
        QuotePicker::pick(sources, random);
    // Taken off before the checks, since a check that fails leaves the function at once and the
    // hook would then refer to a list that is gone.
    runtime::StandardError::setHook(nullptr);
    if (!told) {
        QCOMPARE(lines, QStringList());
        return;
    }
    // One line after three picks. The checks below want the path, the count of lines and both
    // forms of separator in it, so that a user can tell which file is meant and how to divide it.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.constFirst().startsWith(QStringLiteral("The quote file %1 holds no separator, so its 25 lines are "
                                                          "one quotation")
                                               .arg(path)),
             qPrintable(lines.constFirst()));
    QVERIFY(lines.constFirst().contains(QStringLiteral("exactly one space")));
    QVERIFY(lines.constFirst().contains(QStringLiteral("\"%\"")));
}

void TestQuoteKind::rotatedCollections_data()
{
    // How fortune's index beside the collection is made: strfile's
    // options, "none" for no index, "short" for one cut short.
    QTest::addColumn<QString>("index");
    QTest::addColumn<bool>("rotated");

    QTest::addRow("strfile -x") << QStringLiteral("-x") << true;
    // The options can be combined: -r, which shuffles the order of the index, must not hide the
    // mark that -x leaves.
    QTest::addRow("strfile -x -r") << QStringLiteral("-x -r") << true;
    QTest::addRow("strfile") << QString() << false;
    QTest::addRow("no index") << QStringLiteral("none") << false;
    QTest::addRow("an index cut short") << QStringLiteral("short") << false;
}

void TestQuoteKind::rotatedCollections()
{
    QFETCH(QString, index);
    QFETCH(bool, rotated);
    const QString strfile = QStandardPaths::findExecutable(QStringLiteral("strfile"));
    if (strfile.isEmpty())
        QSKIP("needs fortune-mod's strfile (scripts/install-deps.sh --test)");
    TestFolder folder;
    // Rot13 of "Hello, World! Let's go." with its escape sequences rotated as well: the final m of
    // each has become z. There is one quotation in the file, so the pick gives it whatever number
    // is drawn.
    const QString path = folder.write(QStringLiteral("off"), QByteArray("Uryyb, Jbeyq! \x1b[1zYrg'f tb.\x1b[0z\n%\n"));
    if (index == QLatin1String("short")) {
        // Eight bytes hold the version and the count. The flags, where the mark would stand, are
        // the fifth word of the header and are missing here, so the text has to count as not
        // rotated.
        TestFolder::writeFile(path + QLatin1String(".dat"), QByteArray("\0\0\0\2\0\0\0\1", 8));
    } else if (index != QLatin1String("none")) {
        // The row for plain strfile has an empty string, which gives no options at all; without
        // SkipEmptyParts it would give one empty argument.
        QStringList arguments = index.split(u' ', Qt::SkipEmptyParts);
        arguments << QStringLiteral("-s") << path;
        run(strfile, arguments);
        // An index that was not made would give the same result as one without the mark, and the
        // plain strfile row would then pass without testing anything.
        QVERIFY(QFile::exists(path + QLatin1String(".dat")));
    }
    QCOMPARE(Quote::indexMarksRotated(path), rotated);

    runtime::Random random;
    const Quote quote = QuotePicker::pick(sourcesOf({path}), random);
    QCOMPARE(quote.rotated, rotated);
    // Every face decodes it, its escapes rotated in the file as well.
    const QByteArray plain = rotated ? QByteArray("Hello, World! \x1b[1mLet's go.\x1b[0m")
                                     : QByteArray("Uryyb, Jbeyq! \x1b[1zYrg'f tb.\x1b[0z");
    // The control codes are taken out after the decoding. The other way round, the rotated
    // sequences ending in z would be what is looked for, and the expected text would not be that
    // of the plain one.
    const QString shown = runtime::withoutControlCodes(QString::fromLatin1(plain));
    // The mail text keeps the escape sequences and adds one line feed. The display and the
    // signatures checked below go without the sequences.
    QCOMPARE(MailText::quotation(quote), plain + '\n');
    QCOMPARE(QuoteDisplay::text(quote), shown);
    // The base ends with a line feed, so the quotation follows after one empty line: "Jo", the
    // empty line, then the text and its line feed.
    QCOMPARE(MailText::signature(QByteArray("Jo\n"), quote), "Jo\n\n" + shown.toUtf8() + '\n');
    QCOMPARE(quote.forSignature(), shown.toUtf8() + '\n');
}

void TestQuoteKind::eightBitCollection_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addRow("KOI8-R") << QStringLiteral("KOI8-R");
    QTest::addRow("Windows-1251") << QStringLiteral("CP1251");
}

// One of fortunes-ru's collections in an 8-bit encoding of Russian, as
// older collections were written: every quotation shown as its UTF-8
// original.
void TestQuoteKind::eightBitCollection()
{
    QFETCH(QString, encoding);
    const QString original = QStringLiteral("/usr/share/games/fortunes/ru/religion");
    if (!QFile::exists(original))
        QSKIP("needs Debian's fortunes-ru (scripts/install-deps.sh --test)");
    TestFolder folder;
    const QString path = folder.filePath(QStringLiteral("religion"));
    // Characters that the encoding has no place for are left out, as an
    // editor saving it would have to.
    const QByteArray eightBit =
        run(QStringLiteral("iconv"), {QStringLiteral("-c"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                      QStringLiteral("-t"), encoding, original});
    QVERIFY(!eightBit.isEmpty());
    // Makes sure that the conversion left real 8-bit text. Were the result valid UTF-8, the picks
    // below would not test the reading of another encoding.
    QVERIFY(!runtime::isUtf8(eightBit));
    TestFolder::writeFile(path, eightBit);
    // The picks are compared with the text converted back, not with the original, which may hold
    // characters that the first conversion left out.
    const QString utf8 =
        QString::fromUtf8(run(QStringLiteral("iconv"),
                              {QStringLiteral("-f"), encoding, QStringLiteral("-t"), QStringLiteral("UTF-8"), path}));

    runtime::ByteFile file(path);
    const QuoteKind::Kind kind = QuotePicker::kindOf(file);
    QCOMPARE(kind, QuoteKind::Collection);
    int shown = 0;
    // Steps of 53 bytes sample the whole file without a pick for every byte of it. A long
    // quotation may come up more than once, which does no harm here.
    for (qint64 start = 1; start <= file.size(); start += 53) {
        // Nothing in this call names the encoding: the test passes the file, its kind and the raw
        // bytes, and the checks below want the right letters from these.
        const Quote quote = Quote::read(file, kind, QuoteGrammar::quoteTextAt(file, kind, start));
        // Cuts off the one line feed that the mail text ends with. The last quotation of the file
        // might not be followed by one in the reference text.
        const QString text = QString::fromUtf8(MailText::quotation(quote)).chopped(1);
        if (runtime::isUtf8(quote.text))
            continue; // a quotation of ASCII alone
        QVERIFY2(utf8.contains(text), qPrintable(text));
        QVERIFY2(utf8.contains(QuoteDisplay::text(quote)), qPrintable(QuoteDisplay::text(quote)));
        ++shown;
    }
    // Without this the test would pass even if every quotation had been skipped above as ASCII.
    QVERIFY(shown > 0);
}

void TestQuoteKind::separatorTheIndexNames_data()
{
    QTest::addColumn<QByteArray>("content");
    // strfile's header: version, count, longest, shortest, flags, each a
    // big-endian 32-bit word, then the separator's character.
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<QByteArrayList>("quotations");

    // Builds the 24 bytes of the header alone. The version's lowest byte is the last of its
    // big-endian word, at 3, and the separator follows five words of four bytes, at 20. The count
    // stays 0 and no table of places follows, yet the rows expect all their quotations: these must
    // be found in the text itself.
    const auto header = [](char version, char delimiter) {
        QByteArray bytes(24, '\0');
        bytes[3] = version;
        bytes[20] = delimiter;
        return bytes;
    };
    QTest::addRow("strfile -c '#': a line of %% is text")
        << QByteArray("alpha\n%\nstill alpha\n#\nbeta\n#\n") << header(2, '#')
        << QByteArrayList{"alpha\n%\nstill alpha", "beta"};
    QTest::addRow("strfile -c '#', CR LF lines")
        << QByteArray("alpha\r\n#\r\nbeta\r\n") << header(2, '#') << QByteArrayList{"alpha", "beta"};
    // Its head alone would make it one quotation of the quote format.
    QTest::addRow("strfile -c '#', a first quotation longer than the head")
        << QByteArray(QByteArray(70000, 'x') + "\n#\nshort\n#\n") << header(2, '#')
        << QByteArrayList{QByteArray(70000, 'x'), "short"};
    // Version 1 is accepted like version 2. Version 9, in the last row, is not, and there its "#"
    // is ignored and "%" divides the text.
    QTest::addRow("strfile version 1") << QByteArray("a\n#\nb\n") << header(1, '#') << QByteArrayList{"a", "b"};
    QTest::addRow("strfile's own %%") << QByteArray("a\n#\nb\n%\nc\n") << header(2, '%')
                                      << QByteArrayList{"a\n#\nb", "c"};
    QTest::addRow("no strfile index: %% as always")
        << QByteArray("a\n#\nb\n%\nc\n") << QByteArray(header(9, '#')) << QByteArrayList{"a\n#\nb", "c"};
}

// A collection whose fortune index names another separator than "%" is
// read by it: its kind, the walk and every pick.
void TestQuoteKind::separatorTheIndexNames()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, index);
    QFETCH(QByteArrayList, quotations);
    TestFolder folder;
    const QString path = folder.write(QStringLiteral("hashes"), content);
    folder.write(QStringLiteral("hashes.dat"), index);
    runtime::ByteFile file(path);
    const QuoteKind::Kind kind = QuotePicker::kindOf(file);
    // Asks for either form of collection, since the rows have both LF and CR LF lines.
    QVERIFY(QuoteKind::isCollection(kind));

    QuoteWalker walker(file, kind, QuoteWalker::Order::File);
    // Called before the first step of the walk, so that quoteText can give each quotation from
    // what the walk has read.
    walker.keepTexts();
    QByteArrayList walked;
    WalkedQuotation quotation;
    while (walker.next(quotation)) {
        walked << walker.quoteText(quotation);
        // The text read again from the quotation's place must be the walk's own. A reader that
        // still divided at "%" would cut "alpha" short here.
        QCOMPARE(QuoteGrammar::quoteTextFrom(file, kind, quotation.begin), walked.constLast());
    }
    QCOMPARE(walked, quotations);
    // In the short contents this tries start 1 alone. In the one with the long quotation it makes
    // 71 picks over 70011 bytes, far enough to begin in the part after the usual head of a file.
    for (qint64 start = 1; start <= file.size(); start += 997)
        QVERIFY(quotations.contains(QuoteGrammar::quoteTextAt(file, kind, start)));
}

// Runs the tests with a QCoreApplication, so they need no screen.
QTEST_GUILESS_MAIN(TestQuoteKind)
#include "tst_quotekind.moc"
