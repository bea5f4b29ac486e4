// SPDX-License-Identifier: GPL-3.0-or-later
// The mail-ready text of --print and --signature, from quote texts as the
// picker makes them: CR LF, the quotation, then its separator or, for the
// last quotation of a file, the rest of the file.
#include "quotes/MailText.h"
#include "quotes/QuoteDisplay.h"

#include <QTest>

// Checks that mail text comes out in UTF-8 with LF line breaks, whatever the encoding, line breaks
// and kind of the quotation or the signature's base. Each check takes its rows from the _data slot
// of the same name, which Qt Test runs first. signatureInPieces() holds the piecewise
// SignatureText against MailText::signature(), whose own results the other slots compare with
// bytes written out in full. controlCodes() and encodings() also compare what the window shows
// with the mail made from the same quotation, so a change to decoding or to the removal of control
// codes has to keep these in step.
class TestMailText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quotation_data();
    void quotation();
    void signature_data();
    void signature();
    void signatureInPieces_data();
    void signatureInPieces();
    void dashes_data();
    void dashes();
    void oneEmptyLineWhateverTheKind_data();
    void oneEmptyLineWhateverTheKind();
    void controlCodes_data();
    void controlCodes();
    void encodings_data();
    void encodings();
};

// In the first row the CR LF in front and the separator's space line go, and the quotation's own
// line break becomes LF: CR LF, CDE, CR LF, space, CR LF gives CDE and LF.
void TestMailText::quotation_data()
{
    QTest::addColumn<QByteArray>("quoteText");
    QTest::addColumn<QByteArray>("mail");

    // Also the last quotation of a file that ends with a separator.
    QTest::addRow("ended by its separator") << QByteArray("\r\nCDE\r\n \r\n") << QByteArray("CDE\n");
    QTest::addRow("last, with the file's line break") << QByteArray("\r\nFG\r\n") << QByteArray("FG\n");
    QTest::addRow("last, without a line break") << QByteArray("\r\nFG") << QByteArray("FG\n");
    // However many line breaks end the last quotation, one LF is left; here CR LF, CR LF, LF and
    // CR shrink to it. With no break at the end, as in the row above, one is added.
    QTest::addRow("last, with several line breaks") << QByteArray("\r\nFG\r\n\r\n\n\r") << QByteArray("FG\n");
    QTest::addRow("several lines") << QByteArray("\r\none\r\ntwo\r\n \r\n") << QByteArray("one\ntwo\n");
    QTest::addRow("empty lines inside are kept")
        << QByteArray("\r\none\r\n\r\ntwo\r\n \r\n") << QByteArray("one\n\ntwo\n");
    // One CR LF is taken off the front and one separator off the end, no more: the inner line of
    // one space belongs to the quotation and stays.
    QTest::addRow("a line of one space above, from overlapping separators")
        << QByteArray("\r\n \r\nY\r\n \r\n") << QByteArray(" \nY\n");
    QTest::addRow("an empty quotation passed over") << QByteArray("\r\n\r\n \r\nY\r\n \r\n") << QByteArray("\n \nY\n");
    QTest::addRow("trailing blanks of the last line are kept") << QByteArray("\r\nX  \r\n \r\n") << QByteArray("X  \n");
    QTest::addRow("only line breaks") << QByteArray("\r\n\r\n\r\n") << QByteArray("\n");
    QTest::addRow("lone CR and LF line breaks") << QByteArray("\r\na\rb\nc\r\n") << QByteArray("a\nb\nc\n");
    QTest::addRow("UTF-8 stays UTF-8") << QByteArray("\r\nCaf\xc3\xa9 \xe2\x80\x94 ok\r\n")
                                       << QByteArray("Caf\xc3\xa9 \xe2\x80\x94 ok\n");
    // The bytes are not valid UTF-8, so they are read as Windows-1252: 0x93 is a left double
    // quotation mark there and becomes the three bytes e2 80 9c.
    QTest::addRow("8-bit becomes UTF-8") << QByteArray("\r\nCaf\xe9 \x93ok\x94\r\n \r\n")
                                         << QByteArray("Caf\xc3\xa9 \xe2\x80\x9cok\xe2\x80\x9d\n");
    // The length is given because the array would otherwise end at the NUL: CR, LF, A, NUL, B, CR
    // and LF make 7 bytes.
    QTest::addRow("a NUL byte goes") << QByteArray("\r\nA\0B\r\n", 7) << QByteArray("AB\n");
    QTest::addRow("a separator in the middle stays") << QByteArray("\r\nA\r\n \r\nB\r\n") << QByteArray("A\n \nB\n");
}

void TestMailText::quotation()
{
    QFETCH(QByteArray, quoteText);
    QFETCH(QByteArray, mail);
    // Bare bytes come with no QuoteKind; they are treated as the quote format, in which the rows
    // are written.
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
    // The base's last line is ended first and the empty line comes after it, so "XY" gives the
    // same mail as "XY" with CR LF.
    QTest::addRow("base without a final line break")
        << QByteArray("XY") << QByteArray("\r\nCDE\r\n \r\n") << QByteArray("XY\n\nCDE\n");
    QTest::addRow("base ending in a lone CR")
        << QByteArray("XY\r") << QByteArray("\r\nQ\r\n") << QByteArray("XY\n\nQ\n");
    QTest::addRow("last quotation with its line break")
        << QByteArray("XY\r\n") << QByteArray("\r\nFG\r\n") << QByteArray("XY\n\nFG\n");
    // An empty base has no last line to end: what stands above the quotation is the empty line
    // alone.
    QTest::addRow("empty base") << QByteArray() << QByteArray("\r\nQ\r\n") << QByteArray("\nQ\n");
    // The base and the quotation are decoded apart. Judged as one text, the lone f6 would make the
    // whole invalid as UTF-8, and each c3 a9 of the quotation would come out as two characters.
    QTest::addRow("8-bit base, UTF-8 quotation") << QByteArray("J\xf6rg\r\n") << QByteArray("\r\n\xc3\xa9t\xc3\xa9\r\n")
                                                 << QByteArray("J\xc3\xb6rg\n\n\xc3\xa9t\xc3\xa9\n");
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

void TestMailText::signatureInPieces_data()
{
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<MailText::Dashes>("dashes");
    using D = MailText::Dashes;
    QTest::addRow("CR LF lines") << QByteArray("Jo Writer\r\njo@example.org\r\n\r\nParis\r\n") << D::AsInBase;
    // Breaks of each sort stand side by side, so cuts fall between a CR and its LF, where a piece
    // ending in CR must not yield two line breaks.
    QTest::addRow("lone CR and LF, empty lines at the end") << QByteArray("a\rbc\nd\r\r\n\n\r\n") << D::AsInBase;
    // The dashes come after an empty line, so with One the pieces must be held against "-- "
    // before it is known whether a line has to be added above.
    QTest::addRow("the base's own dashes, one asked for") << QByteArray("\r\n-- \r\nJo\r\nX") << D::One;
    QTest::addRow("dashes left out") << QByteArray("--\r\nJo Writer\r\n") << D::None;
    // Cuts also fall inside characters of two, three and four bytes.
    QTest::addRow("UTF-8 text") << QByteArray("Caf\xc3\xa9 \xe2\x80\x94 Jo\r\n\xf0\x9f\x93\xa7 mail\r\n") << D::One;
    QTest::addRow("8-bit text") << QByteArray("Caf\xe9 \x93Jo\x94\r\nM\xfcller\r\n") << D::AsInBase;
}

// The command line hands the base file over in pieces: wherever a piece
// ends, in a CR LF, in the first line or in a run of text, the signature is
// the one the whole file gives.
void TestMailText::signatureInPieces()
{
    QFETCH(QByteArray, base);
    QFETCH(MailText::Dashes, dashes);
    const Quote quote{QByteArray("\r\nQ\r\n \r\n"), QuoteKind::QuoteFormat};
    runtime::Utf8Check check;
    // The encoding is settled over the whole base beforehand: SignatureText is told it when it is
    // made, and a piece cut inside a character could not be judged by itself.
    check.add(base);
    const QByteArray whole = MailText::signature(base, quote, dashes);
    // Both positions run up to the size itself, so empty pieces at the start, middle and end are
    // tried too. A base of 12 bytes, as in the second row, gives 13 * 14 / 2 = 91 pairs of cuts.
    for (qsizetype first = 0; first <= base.size(); ++first) {
        for (qsizetype second = first; second <= base.size(); ++second) {
            // A new object for each pair of cuts, because it carries its place in the text from
            // one base() call to the next. The calls must follow the order of the bytes, with
            // end() last; the mail is their results joined.
            SignatureText text(check.valid(), dashes);
            QByteArray mail = text.base(base.left(first));
            mail += text.base(base.mid(first, second - first));
            mail += text.base(base.mid(second));
            mail += text.end(quote);
            QVERIFY2(mail == whole, qPrintable(QStringLiteral("cut at %1 and %2").arg(first).arg(second)));
        }
    }
}

// The three modes differ in the line "-- " at the top: AsInBase leaves the base as it is, One
// makes sure of a single such line, and None takes it out. The quotation is the same throughout,
// so the rows differ by base and mode alone.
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
    // "--" alone on its line counts as the dashes and gets its blank, whereas "-- Jo" in the next
    // row is text and gets the dashes line above it.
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
    // The empty lines go and the base then counts as empty: the dashes line, the empty line and
    // the quotation are left.
    QTest::addRow("one: a base of empty lines alone") << QByteArray("\n\n") << D::One << QByteArray("-- \n\nQ\n");
    // Empty lines above the dashes go along with them; left in place, they would open the
    // signature. AsInBase in the next row keeps both.
    QTest::addRow("none: empty lines above the base's own")
        << QByteArray("\n-- \nJo\n") << D::None << QByteArray("Jo\n\nQ\n");
    QTest::addRow("as in base: empty lines above kept")
        << QByteArray("\n-- \nJo\n") << D::AsInBase << QByteArray("\n-- \nJo\n\nQ\n");
    QTest::addRow("none: the base's own left out") << QByteArray("-- \r\nJo\r\n") << D::None << QByteArray("Jo\n\nQ\n");
    QTest::addRow("none: \"--\" left out as well") << QByteArray("--\r\nJo\r\n") << D::None << QByteArray("Jo\n\nQ\n");
    QTest::addRow("none: a base without is unchanged") << QByteArray("Jo\n") << D::None << QByteArray("Jo\n\nQ\n");
    QTest::addRow("none: only the first line counts")
        << QByteArray("Jo\n-- \nX\n") << D::None << QByteArray("Jo\n-- \nX\n\nQ\n");
    // Without a line break the dashes are still recognised, and once they are gone the result is
    // that of an empty base.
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

// The kinds bring different surroundings with them: a quote format text has its line break and
// separator around Q, a collection's is the bare Q. The mail must not show the difference.
void TestMailText::oneEmptyLineWhateverTheKind_data()
{
    QTest::addColumn<QuoteKind::Kind>("kind");
    QTest::addColumn<QByteArray>("quoteText");

    QTest::addRow("quote format") << QuoteKind::QuoteFormat << QByteArray("\r\nQ\r\n \r\n");
    QTest::addRow("LF quotes") << QuoteKind::LineFeedQuotes << QByteArray("\nQ\n \n");
    QTest::addRow("collection") << QuoteKind::Collection << QByteArray("Q");
    QTest::addRow("CR LF collection") << QuoteKind::CrLfCollection << QByteArray("Q");
}

void TestMailText::oneEmptyLineWhateverTheKind()
{
    QFETCH(QuoteKind::Kind, kind);
    QFETCH(QByteArray, quoteText);
    const Quote quote(quoteText, kind);
    QCOMPARE(MailText::signature(QByteArray("Jo\r\n"), quote), QByteArray("Jo\n\nQ\n"));
    // A base without a final line break keeps its last line whole, and
    // the empty line below it.
    QCOMPARE(MailText::signature(QByteArray("Jo"), quote), QByteArray("Jo\n\nQ\n"));
    QCOMPARE(MailText::signature(QByteArray(), quote), QByteArray("\nQ\n"));
}

void TestMailText::controlCodes_data()
{
    QTest::addColumn<QByteArray>("quotation");
    // What the window, --signature and the live file show of it; --print
    // passes the quotation as it is, as fortune does.
    QTest::addColumn<QString>("shown");

    QTest::addRow("a terminal's colours")
        << QByteArray("\x1b[1;33mYellow\x1b[0m text") << QStringLiteral("Yellow text");
    QTest::addRow("a window title, ended by BEL") << QByteArray("\x1b]0;title\x07Hi") << QStringLiteral("Hi");
    QTest::addRow("a window title, ended by ESC \\") << QByteArray("\x1b]2;t\x1b\\Hi") << QStringLiteral("Hi");
    // The literal is split because a hexadecimal escape runs on through following hexadecimal
    // digits: "\x9b1" would be one escape. The split rows below need it for the same reason.
    QTest::addRow("CSI in its 8-bit form") << QByteArray("\xc2\x9b"
                                                         "1mBold")
                                           << QStringLiteral("Bold");
    // The first sequence has three bytes, ESC, "(" and B, and the last one two, ESC and "="; only
    // the A between them is text.
    QTest::addRow("a character set chosen") << QByteArray("\x1b(BA\x1b=") << QStringLiteral("A");
    QTest::addRow("an escape at the end") << QByteArray("A\x1b") << QStringLiteral("A");
    QTest::addRow("IRC colours and styles") << QByteArray("\x03"
                                                          "04,12red\x03 and \x02"
                                                          "bold\x02 \x1funder\x1f\x0f")
                                            << QStringLiteral("red and bold under");
    // The colour number takes 1 and 2 and stops, so 345 stays as text.
    QTest::addRow("an IRC colour of two digits at most") << QByteArray("\x03"
                                                                       "12345")
                                                         << QStringLiteral("345");
    QTest::addRow("an IRC colour in hexadecimal") << QByteArray("\x04"
                                                                "FF0000red")
                                                  << QStringLiteral("red");
    // A character followed by a backspace is overstruck by the next one: "_", backspace, U leaves
    // U, and B, backspace, B leaves a single B.
    QTest::addRow("overstrike, as nroff underlines") << QByteArray("_\bU_\bn B\bBold") << QStringLiteral("Un Bold");
    QTest::addRow("a tab stays, the other controls go") << QByteArray("a\tb\fc\x07"
                                                                      "d\x7f"
                                                                      "e\x01")
                                                        << QStringLiteral("a\tbcde");
    QTest::addRow("8-bit text keeps its letters")
        << QByteArray("caf\xe9 \x1b[1m\x93ok\x94") << QStringLiteral("caf\u00e9 \u201cok\u201d");
}

void TestMailText::controlCodes()
{
    QFETCH(QByteArray, quotation);
    QFETCH(QString, shown);
    // The second line puts whatever ends the row's quotation in the middle of the text. In "an
    // escape at the end", ESC then stands before a line feed, which must survive.
    const Quote quote(quotation + "\nend", QuoteKind::Collection);
    // The mail of a quotation alone is decoded but keeps its control codes, hence
    // decodeForDisplay() here and the row's shown text in the checks below.
    QCOMPARE(MailText::quotation(quote), runtime::decodeForDisplay(quotation).toUtf8() + "\nend\n");
    QCOMPARE(QuoteDisplay::text(quote), shown + QStringLiteral("\nend"));
    QCOMPARE(MailText::signature(QByteArray("Jo\n"), quote), QByteArray("Jo\n\n" + shown.toUtf8() + "\nend\n"));
    // The live file keeps the quotation's encoding.
    const QByteArray live = quote.forSignature();
    QCOMPARE(runtime::decodeForDisplay(live), shown + QStringLiteral("\nend\n"));
    // In the quote format, the live file keeps its CR LF.
    const Quote crLf("\r\n" + quotation + "\r\nend\r\n \r\n", QuoteKind::QuoteFormat);
    // forSignature() adds a line break of the kind's own sort at the end: LF for the collection
    // above, and here a second CR LF after the separator's.
    QCOMPARE(runtime::decodeForDisplay(crLf.forSignature()),
             QStringLiteral("\r\n") + shown + QStringLiteral("\r\nend\r\n \r\n\r\n"));
}

void TestMailText::encodings_data()
{
    QTest::addColumn<QByteArray>("quotation");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QString>("shown");

    const QString esperanto = QStringLiteral("Kiu edzi\u011das, tiu \u015dan\u011di\u011das");
    QTest::addRow("ISO-8859-3") << QByteArray("Kiu edzi\xf8"
                                              "as, tiu \xfe"
                                              "an\xf8i\xf8"
                                              "as")
                                << QByteArray("ISO-8859-3") << esperanto;
    QTest::addRow("KOI8-R") << QByteArray("\xf0\xd2\xc9\xd7\xc5\xd4") << QByteArray("KOI8-R")
                            << QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442");
    QTest::addRow("Big5") << QByteArray("\xa4\xa4\xa4\xe5") << QByteArray("BIG5") << QStringLiteral("\u4e2d\u6587");
    // The bytes are valid UTF-8, and that goes before the encoding named: they give two letters,
    // not four characters of KOI8-R.
    QTest::addRow("UTF-8 whatever the file's encoding")
        << QByteArray("\xd0\x9f\xd1\x80") << QByteArray("KOI8-R") << QStringLiteral("\u041f\u0440");
    QTest::addRow("no encoding found: Windows-1252")
        << QByteArray("\x93ok\x94") << QByteArray() << QStringLiteral("\u201cok\u201d");
    QTest::addRow("an encoding the system does not know")
        << QByteArray("\x93ok\x94") << QByteArray("X-NO-SUCH") << QStringLiteral("\u201cok\u201d");
    // 0x81 opens a two-byte character in this encoding and 0x20 cannot complete it, so the text
    // falls back to one character for each byte, as in the two rows above.
    QTest::addRow("bytes that are no text in it")
        << QByteArray("\x81\x20") << QByteArray("SHIFT_JIS") << QStringLiteral("\u0081 ");
}

void TestMailText::encodings()
{
    QFETCH(QByteArray, quotation);
    QFETCH(QByteArray, encoding);
    QFETCH(QString, shown);
    Quote quote(quotation, QuoteKind::Collection);
    quote.encoding = encoding;
    QCOMPARE(QString::fromUtf8(MailText::quotation(quote)), shown + u'\n');
    // U+0081 of the last row is itself a control code: the plain mail above keeps it, while the
    // window and the signature drop it.
    QCOMPARE(QuoteDisplay::text(quote), runtime::withoutControlCodes(shown));
    QCOMPARE(QString::fromUtf8(MailText::signature(QByteArray("Jo\n"), quote)),
             QStringLiteral("Jo\n\n") + runtime::withoutControlCodes(shown) + u'\n');
}

QTEST_GUILESS_MAIN(TestMailText)
#include "tst_mailtext.moc"
