// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildProcess.h"
#include "TestFiles.h"

#include "QuoteDisplay.h"
#include "QuoteFile.h"
#include "QuotePicker.h"
#include "ByteFile.h"
#include "Failure.h"
#include "Random.h"

#include <QDir>
#include <QTest>

#include <map>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const QByteArray sep("\r\n \r\n");
// A B, separator, C D E, separator, F G CR LF: 19 bytes.
const QByteArray worked = "AB" + sep + "CDE" + sep + "FG\r\n";

QByteArray pickAt(const QByteArray &content, qint64 randomStart)
{
    TestFolder folder;
    runtime::ByteFile file(folder.write(QStringLiteral("quotes.txt"), content));
    return QuotePicker::quoteTextAt(file, randomStart);
}

QByteArray crlf(const QByteArray &quotation)
{
    return "\r\n" + quotation;
}

} // namespace

class TestQuotePicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pickForEachStart_data();
    void pickForEachStart();
    void nextQuoteStart_data();
    void nextQuoteStart();
    void randomStart_data();
    void randomStart();
    void failures_data();
    void failures();
    void lengthBound_data();
    void lengthBound();
    void hugeFileOfNulBytes();
    void quotationsAfterAHole();
    void userFileInAFolderThatCannotBeEntered();
    void displayBreaksOnlyOverlongLines_data();
    void displayBreaksOnlyOverlongLines();
    void realGeneratorFollowsTheQuotationLengths();
};

void TestQuotePicker::pickForEachStart_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<QByteArray>("shown");

    for (qint64 start = 1; start <= 19; ++start) {
        const QByteArray shown = start <= 3 ? crlf("CDE" + sep) : start <= 11 ? crlf("FG\r\n") : crlf("AB" + sep);
        QTest::addRow("worked example, start %lld", start) << worked << start << shown;
    }

    // A file that ends with a separator: that separator belongs to the last
    // quotation and opens no empty one.
    const QByteArray endsWithSep = "AB" + sep + "CDE" + sep;
    for (qint64 start = 1; start <= 15; ++start)
        QTest::addRow("ends with separator, start %lld", start)
            << endsWithSep << start << (start <= 3 ? crlf("CDE" + sep) : crlf("AB" + sep));

    // A random start on each byte of the separator after X.
    const QByteArray three = "X" + sep + "Y" + sep + "ZZ";
    QTest::addRow("start on separator byte 1") << three << qint64(2) << crlf("Y" + sep);
    for (qint64 start = 3; start <= 6; ++start)
        QTest::addRow("start on separator byte %lld", start - 1) << three << start << crlf("ZZ");
    QTest::addRow("start in last quotation") << three << qint64(14) << crlf("X" + sep);

    // Two lines of one space in a row: the separators share a line break.
    const QByteArray twoSpaceLines = "X\r\n \r\n \r\nY" + sep + "Z";
    QTest::addRow("overlapping separators, first found")
        << twoSpaceLines << qint64(1) << crlf(" \r\nY" + sep);
    QTest::addRow("overlapping separators, start inside the first")
        << twoSpaceLines << qint64(3) << crlf("Y" + sep);

    const QByteArray noSeparator = "Just one\r\nquotation\r\n";
    QTest::addRow("no separator, first byte") << noSeparator << qint64(1) << crlf(noSeparator);
    QTest::addRow("no separator, last byte") << noSeparator << qint64(noSeparator.size()) << crlf(noSeparator);

    const QByteArray lineFeedsOnly = "AB\n \nCDE\n \nFG\n";
    for (qint64 start : {1, 4, 14})
        QTest::addRow("line feeds only, start %lld", start) << lineFeedsOnly << start << crlf(lineFeedsOnly);

    // A line break after the last separator is a quotation of its own.
    const QByteArray breakLast = "AB" + sep + "\r\n";
    QTest::addRow("line break as last quotation") << breakLast << qint64(1) << crlf("\r\n");

    // A last quotation of one byte, and a file of one byte, are shown.
    const QByteArray oneByteLast = "AB" + sep + "C";
    QTest::addRow("one-byte last quotation") << oneByteLast << qint64(1) << crlf("C");
    QTest::addRow("one-byte last quotation, first shown") << oneByteLast << qint64(8) << crlf("AB" + sep);
    QTest::addRow("one-byte file") << QByteArray("Q") << qint64(1) << crlf("Q");

    // An empty quotation (a separator right after a separator) is passed
    // over: the text runs through the next quotation.
    const QByteArray empty = "A" + sep + sep + "B" + sep + "C";
    QTest::addRow("empty quotation") << empty << qint64(1) << crlf(sep + "B" + sep);

    // Bytes that are not valid UTF-8 come through unchanged.
    const QByteArray latin = "caf\xe9" + sep + "na\xefve\r\n";
    QTest::addRow("8-bit bytes") << latin << qint64(1) << crlf("na\xefve\r\n");
}

void TestQuotePicker::pickForEachStart()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, start);
    QFETCH(QByteArray, shown);
    QCOMPARE(pickAt(content, start), shown);
}

void TestQuotePicker::nextQuoteStart_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("next");

    QTest::addRow("worked example from 1") << worked << qint64(1) << qint64(8);
    QTest::addRow("worked example from 9") << worked << qint64(9) << qint64(16);
    QTest::addRow("worked example from 17") << worked << qint64(17) << qint64(1);
    QTest::addRow("separator on the last byte") << QByteArray("AB" + sep) << qint64(1) << qint64(1);
    QTest::addRow("past the end") << worked << qint64(20) << qint64(1);

    // A separator across a boundary between two reads (after 1 KiB, then
    // 3 KiB, as reads double) is still found, wherever it is cut.
    for (qint64 boundary : {1024, 3072}) {
        for (qint64 before = 1; before < 5; ++before) {
            const QByteArray text = QByteArray(boundary - before, 'x') + sep + "Y";
            QTest::addRow("separator cut %lld bytes into it at %lld", before, boundary)
                << text << qint64(1) << qint64(boundary - before + 6);
        }
    }
    const QByteArray veryLong = QByteArray(100000, 'x') + sep + "Y";
    QTest::addRow("long quotation") << veryLong << qint64(5) << qint64(100006);
}

void TestQuotePicker::nextQuoteStart()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, start);
    QFETCH(qint64, next);
    TestFolder folder;
    runtime::ByteFile file(folder.write(QStringLiteral("quotes.txt"), content));
    QCOMPARE(QuotePicker::NextQuoteStart(file, start), next);
}

void TestQuotePicker::randomStart_data()
{
    QTest::addColumn<qint64>("length");
    QTest::addColumn<double>("r");
    QTest::addColumn<qint64>("start");

    QTest::addRow("r = 0") << qint64(19) << 0.0 << qint64(1);
    QTest::addRow("just below a step") << qint64(19) << (3.0 / 19.0 - 1e-12) << qint64(3);
    QTest::addRow("largest r") << qint64(19) << (1.0 - 0x1.0p-53) << qint64(19);
    QTest::addRow("rounds down, not to nearest") << qint64(10) << 0.29 << qint64(3);
    QTest::addRow("beyond 32 bits") << qint64(6'000'000'000) << 0.5 << qint64(3'000'000'001);
}

void TestQuotePicker::randomStart()
{
    QFETCH(qint64, length);
    QFETCH(double, r);
    QFETCH(qint64, start);
    QCOMPARE(QuotePicker::randomStart(length, r), start);
}

void TestQuotePicker::failures_data()
{
    unusableQuoteFileRows();
    // A device that reads without end, given as the quote file's path.
    QTest::addRow("/dev/zero") << QStringLiteral("/dev/zero")
                               << QStringLiteral("Cannot open file %1 for reading: it is not a regular file");
}

void TestQuotePicker::failures()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    TestFolder folder;
    QString path = folder.filePath(QStringLiteral("quotes.txt"));
    if (kind.startsWith(QLatin1String("/dev/")))
        path = kind;
    else
        makeUnusableQuoteFile(kind, path);
    // In a child with a deadline: a pick that waited on a FIFO or read a
    // device without end would hang the test run.
    const ChildOutcome outcome = runInChild([&] {
        runtime::Random random;
        QuotePicker::GetQuote(path, random);
    }, 1000);
    QVERIFY(!outcome.timedOut);
    QVERIFY(outcome.ended);
    QVERIFY2(!outcome.finished, "no failure");
    // The full path, so that the user can tell where it was looked for.
    QCOMPARE(outcome.failure, message.arg(path));
}

void TestQuotePicker::lengthBound_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("refusedAt");
    QTest::addColumn<QByteArray>("shown");

    // A quotation of length bytes, its separator counted, after the bytes
    // before; refusedAt 0: no refusal, and the quotation shown, "*" for the
    // long one.
    const qint64 longest = QuotePicker::longestQuotation;
    const QByteArray first = "A" + sep;
    QTest::addRow("the longest shown, with its separator")
        << first << longest << QByteArray("B") << qint64(1) << qint64(0) << QByteArray("*");
    QTest::addRow("one byte longer") << first << longest + 1 << QByteArray("B") << qint64(1) << qint64(7) << QByteArray();
    QTest::addRow("the longest shown, the whole file") << QByteArray() << longest << QByteArray() << qint64(5)
                                                       << qint64(0) << QByteArray("*");
    QTest::addRow("a file one byte longer with no separator")
        << QByteArray() << longest + 1 << QByteArray() << qint64(5) << qint64(1) << QByteArray();
    QTest::addRow("the last quotation, one byte longer")
        << first << longest + 1 << QByteArray() << qint64(1) << qint64(7) << QByteArray();
    QTest::addRow("a long quotation not picked")
        << first << longest + 1 << QByteArray("B") << qint64(9) << qint64(0) << QByteArray("B");
}

void TestQuotePicker::lengthBound()
{
    QFETCH(QByteArray, before);
    QFETCH(qint64, length);
    QFETCH(QByteArray, after);
    QFETCH(qint64, start);
    QFETCH(qint64, refusedAt);
    QFETCH(QByteArray, shown);
    // One line of x, ended by a separator where another quotation follows.
    QByteArray quotation(after.isEmpty() ? length : length - sep.size(), 'x');
    if (!after.isEmpty())
        quotation += sep;
    TestFolder folder;
    const QString path = folder.write(QStringLiteral("quotes.txt"), before + quotation + after);
    runtime::ByteFile file(path);
    if (refusedAt == 0) {
        QCOMPARE(QuotePicker::quoteTextAt(file, start), crlf(shown == "*" ? quotation : shown));
        return;
    }
    try {
        QuotePicker::quoteTextAt(file, start);
        QFAIL("no failure");
    } catch (const runtime::Failure &failure) {
        QCOMPARE(failure.message(),
                 QStringLiteral("The quotation at byte %1 of the quote file %2 is longer than 16777216 bytes")
                     .arg(refusedAt)
                     .arg(path));
    }
}

void TestQuotePicker::hugeFileOfNulBytes()
{
    // Sparse: five gigabytes that cost no disk.
    TestFolder folder;
    const QString path = folder.filePath(QStringLiteral("quotes.txt"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(5LL * 1024 * 1024 * 1024));
    }
    // Memory held to a few times the longest quotation: reading the file
    // whole would fail.
    // The refusal is the one line said: no warning of Qt's before it.
    const ChildOutcome outcome = runInChild([&] {
        const rlimit memory{rlim_t(512) << 20, rlim_t(512) << 20};
        ::setrlimit(RLIMIT_AS, &memory);
        static QString warnings;
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { warnings += text; });
        runtime::Random random;
        try {
            QuotePicker::GetQuote(path, random);
        } catch (const runtime::Failure &failure) {
            throw runtime::Failure(warnings + failure.message());
        }
    }, 15000);
    QVERIFY(!outcome.timedOut);
    QVERIFY2(outcome.ended, qPrintable(outcome.failure));
    QCOMPARE(outcome.failure,
             QStringLiteral("The quotation at byte 1 of the quote file %1 is longer than 16777216 bytes").arg(path));
}

void TestQuotePicker::realGeneratorFollowsTheQuotationLengths()
{
    TestFolder folder;
    const QString path = folder.write(QStringLiteral("quotes.txt"), worked);
    runtime::Random random;
    std::map<QByteArray, int> counts;
    constexpr int picks = 19000;
    for (int i = 0; i < picks; ++i)
        ++counts[QuotePicker::GetQuote(path, random)];

    QCOMPARE(counts.size(), std::size_t(3));
    // Expected shares 3/19, 8/19, 8/19: 3000, 8000 and 8000 picks, with a
    // standard deviation below 70. A bound of 600 never flakes.
    const auto near = [](int count, int expected) { return qAbs(count - expected) < 600; };
    QVERIFY2(near(counts[crlf("CDE" + sep)], 3000), QByteArray::number(counts[crlf("CDE" + sep)]));
    QVERIFY2(near(counts[crlf("FG\r\n")], 8000), QByteArray::number(counts[crlf("FG\r\n")]));
    QVERIFY2(near(counts[crlf("AB" + sep)], 8000), QByteArray::number(counts[crlf("AB" + sep)]));
}

void TestQuotePicker::quotationsAfterAHole()
{
    // A hole of 8 MiB, NUL bytes unread, then two quotations: the searches
    // pass over it and find the separators after it as in any file.
    TestFolder folder;
    const QString path = folder.filePath(QStringLiteral("quotes.txt"));
    const qint64 hole = 8 * 1024 * 1024;
    const QByteArray tail = "A" + sep + "BC" + sep + "D";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.seek(hole));
        QCOMPARE(file.write(tail), tail.size());
    }
    runtime::ByteFile file(path);
    QCOMPARE(QuotePicker::quoteTextAt(file, 1), crlf("BC" + sep));
    QCOMPARE(QuotePicker::NextQuoteStart(file, 1), hole + 7);
    QCOMPARE(QuotePicker::quoteTextAt(file, hole + 3), crlf("D"));
    // The first quotation is the hole and A: shown for a start in the last.
    QCOMPARE(QuotePicker::quoteTextAt(file, file.size()), crlf(QByteArray(hole, '\0') + "A" + sep));
}

// Reported as a file that cannot be read is, not passed over for the
// sample without a word.
void TestQuotePicker::userFileInAFolderThatCannotBeEntered()
{
    TestFolder data;
    QVERIFY(QFile::setPermissions(data.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                                   | QFile::ExeOther));
    QVERIFY(QDir(data.path()).mkpath(QStringLiteral("Tellomir")));
    const QString own = data.write(QStringLiteral("Tellomir/quotes.txt"), "Mine\r\n");
    QVERIFY(QFile::setPermissions(data.filePath(QStringLiteral("Tellomir")), QFile::Permissions()));
    const ChildOutcome outcome = runInChild([&] {
        dropRootPrivileges();
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        runtime::Random random;
        QuotePicker::GetQuote(QuoteFile::path(), random);
    });
    QFile::setPermissions(data.filePath(QStringLiteral("Tellomir")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(outcome.ended, qPrintable(outcome.failure));
    QCOMPARE(outcome.failure, QStringLiteral("Cannot open file %1 for reading: Permission denied").arg(own));
}

void TestQuotePicker::displayBreaksOnlyOverlongLines_data()
{
    QTest::addColumn<QByteArray>("quoteText");
    QTest::addColumn<QString>("shown");

    const qsizetype longest = QuoteDisplay::longestLine;
    const QString x(longest, u'x');
    QTest::addRow("CR LF and CR alone as line breaks")
        << QByteArray("\r\nAB\r\n \r\nC\rD") << QStringLiteral("\nAB\n \nC\nD");
    QTest::addRow("8-bit bytes") << QByteArray("caf\xe9") << QStringLiteral("caf\u00e9");
    QTest::addRow("the longest line, whole") << QByteArray(longest, 'x') << x;
    QTest::addRow("one character longer") << QByteArray(longest + 1, 'x') << x + QStringLiteral("\nx");
    QTest::addRow("each line counted from its own start")
        << "ab\r\n" + QByteArray(longest, 'x') + "\r\n" + QByteArray(longest + 2, 'x')
        << QStringLiteral("ab\n") + x + QStringLiteral("\n") + x + QStringLiteral("\nxx");
    // U+1F600 in UTF-8, two UTF-16 units, across the place of the break.
    QTest::addRow("a pair of surrogates kept whole")
        << QByteArray(longest - 1, 'x') + "\xf0\x9f\x98\x80y"
        << QString(longest - 1, u'x') + QStringLiteral("\U0001F600\ny");
}

void TestQuotePicker::displayBreaksOnlyOverlongLines()
{
    QFETCH(QByteArray, quoteText);
    QFETCH(QString, shown);
    QCOMPARE(QuoteDisplay::text(quoteText), shown);
}

QTEST_GUILESS_MAIN(TestQuotePicker)
#include "tst_quotepicker.moc"
