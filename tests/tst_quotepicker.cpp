// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ChildProcess.h"
#include "tests/Fixtures.h"
#include "tests/TestFiles.h"

#include "quotes/MailText.h"
#include "quotes/QuoteDisplay.h"
#include "quotes/QuoteGrammar.h"
#include "quotes/QuoteIndex.h"
#include "quotes/UsualQuoteFile.h"
#include "quotes/QuotePicker.h"
#include "quotes/QuoteSources.h"
#include "quotes/QuoteWalker.h"
#include "quotes/RecentPicks.h"
#include "quotes/UsualQuoteFile.h"
#include "runtime/ByteFile.h"
#include "runtime/Failure.h"
#include "runtime/KeptFiles.h"
#include "runtime/Random.h"
#include "runtime/StandardError.h"
#include "tests/Sources.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <thread>

#include <sys/resource.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray sep("\r\n \r\n");
// A B, separator, C D E, separator, F G CR LF: 19 bytes.
const QByteArray worked = "AB" + sep + "CDE" + sep + "FG\r\n";

QByteArray pickAt(const QByteArray &content, qint64 randomStart)
{
    TestFolder folder;
    runtime::ByteFile file(folder.write(QStringLiteral("quotes.txt"), content));
    return QuoteGrammar::quoteTextAt(file, randomStart);
}

QByteArray crlf(const QByteArray &quotation)
{
    return "\r\n" + quotation;
}

// Files by their path in a test's folder; "name -> target" is a symbolic
// link.
using NamedFiles = QMap<QString, QByteArray>;

// One whole pick from one file in the quote format, whatever it holds.
QByteArray pickFromFile(const QString &path)
{
    runtime::ByteFile file(path);
    runtime::Random random;
    return QuoteGrammar::quoteTextAt(file, QuotePicker::randomStart(file.size(), random.next()));
}

// The number that gives the random start start over length bytes, in the
// middle of its step, so that no rounding moves it.
double numberFor(qint64 start, qint64 length)
{
    return (double(start) - 0.5) / double(length);
}

// The quote texts of picks from sources, one for each of numbers, given in
// turn by the random source.
QByteArrayList picksFor(QuoteSources sources, const QList<double> &numbers)
{
    // Each pick as the numbers alone give it, without the memory of the
    // ones before.
    PickOptions options = sources.options();
    options.repeats = true;
    sources.setOptions(options);
    QByteArrayList texts;
    runtime::Random random;
    for (const double number : numbers) {
        const runtime::Random::Chosen chosen({number});
        texts << QuotePicker::pick(sources, random).text;
    }
    return texts;
}

// fortune's collections split as fortune's own strfile reads them: the
// text between lines of "%", empty ones left out.
std::set<QByteArray> fortunesOf(const QByteArray &collection)
{
    std::set<QByteArray> fortunes;
    QByteArray text;
    const QList<QByteArray> lines = collection.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool last = i == lines.size() - 1;
        if (lines[i] == "%" || last) {
            if (last && !lines[i].isEmpty())
                text += lines[i] + '\n';
            text.chop(1);
            if (!text.isEmpty())
                fortunes.insert(text);
            text.clear();
        } else {
            text += lines[i] + '\n';
        }
    }
    return fortunes;
}

} // namespace

class TestQuotePicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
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

    void kindOfFile_data();
    void kindOfFile();
    void pickFromTheOtherKinds_data();
    void pickFromTheOtherKinds();
    void collectionBounds_data();
    void collectionBounds();
    void collectionPastFourGiB();
    void sourcesThatGiveNoPick_data();
    void sourcesThatGiveNoPick();
    void unreadableFileAmongSeveral();
    void severalFilesShareByLength();
    void maxLinesKeepsTheShares();
    void fortunesEveryStart_data();
    void fortunesEveryStart();

    void walkGivesWhatEachStartShows_data();
    void walkGivesWhatEachStartShows();
    void walkOverSources();
    void evenPickGivesEachQuotationOneShare_data();
    void evenPickGivesEachQuotationOneShare();
    void sharesPerSource_data();
    void sharesPerSource();
    void shareProblems_data();
    void shareProblems();
    void limitsPickAmongWhatFits_data();
    void limitsPickAmongWhatFits();
    void countOutOverFilesWithShares_data();
    void countOutOverFilesWithShares();
    void fortuneLengthAsStrfileCounts_data();
    void fortuneLengthAsStrfileCounts();
    void lengthClassesPickAmongWhatFits();
    void avoidsTheQuotationOnScreen();
    void badCacheStillPicksRight_data();
    void badCacheStillPicksRight();
    void cacheServesLaterPicks();
    void paragraphsPickedEvenlyFromTheCache();
    void concurrentPickersShareTheCache();
    void limitedPicksReadKeptMeasures_data();
    void limitedPicksReadKeptMeasures();
    void limitedPicksKeepWhatFits_data();
    void limitedPicksKeepWhatFits();
    void cacheKeepsTidy_data();
    void cacheKeepsTidy();
    void eightBitFolderNamesKept();
    void memoryKeepsAwayFromRecentPicks_data();
    void memoryKeepsAwayFromRecentPicks();
    void badMemoryStillPicksRight_data();
    void badMemoryStillPicksRight();
    void concurrentPickersShareTheMemory();
    void memoryCutShortKeepsTheWriteBefore();
    void memoryKeepsTenOfEachFile();
    void sharesHoldUnderTheMemory_data();
    void sharesHoldUnderTheMemory();
    void memoryThatRootMade_data();
    void memoryThatRootMade();

private:
    QTemporaryDir m_kept;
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
    QTest::addRow("overlapping separators, first found") << twoSpaceLines << qint64(1) << crlf(" \r\nY" + sep);
    QTest::addRow("overlapping separators, start inside the first") << twoSpaceLines << qint64(3) << crlf("Y" + sep);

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
    QCOMPARE(QuoteGrammar::nextQuoteStart(file, start), next);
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
    const ChildOutcome outcome = runInChild([&] { pickFromFile(path); }, 1000);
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
    const qint64 longest = QuoteGrammar::longestQuotation;
    const QByteArray first = "A" + sep;
    QTest::addRow("the longest shown, with its separator")
        << first << longest << QByteArray("B") << qint64(1) << qint64(0) << QByteArray("*");
    QTest::addRow("one byte longer") << first << longest + 1 << QByteArray("B") << qint64(1) << qint64(7)
                                     << QByteArray();
    QTest::addRow("the longest shown, the whole file")
        << QByteArray() << longest << QByteArray() << qint64(5) << qint64(0) << QByteArray("*");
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
        QCOMPARE(QuoteGrammar::quoteTextAt(file, start), crlf(shown == "*" ? quotation : shown));
        return;
    }
    try {
        QuoteGrammar::quoteTextAt(file, start);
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
    const ChildOutcome outcome = runInChild(
        [&] {
#if !defined(__SANITIZE_ADDRESS__)
            // The sanitizer's own shadow memory is far beyond any such
            // bound, so there the plain build alone holds it.
            const rlimit memory{rlim_t(512) << 20, rlim_t(512) << 20};
            ::setrlimit(RLIMIT_AS, &memory);
#endif
            static QString warnings;
            qInstallMessageHandler(
                [](QtMsgType, const QMessageLogContext &, const QString &text) { warnings += text; });
            try {
                pickFromFile(path);
            } catch (const runtime::Failure &failure) {
                throw runtime::Failure(warnings + failure.message());
            }
        },
        15000);
    QVERIFY(!outcome.timedOut);
    QVERIFY2(outcome.ended, qPrintable(outcome.failure));
    QCOMPARE(outcome.failure,
             QStringLiteral("The quotation at byte 1 of the quote file %1 is longer than 16777216 bytes").arg(path));
}

void TestQuotePicker::realGeneratorFollowsTheQuotationLengths()
{
    TestFolder folder;
    const QString path = folder.write(QStringLiteral("quotes.txt"), worked);
    std::map<QByteArray, int> counts;
    constexpr int picks = 19000;
    for (int i = 0; i < picks; ++i)
        ++counts[pickFromFile(path)];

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
    QCOMPARE(QuoteGrammar::quoteTextAt(file, 1), crlf("BC" + sep));
    QCOMPARE(QuoteGrammar::nextQuoteStart(file, 1), hole + 7);
    QCOMPARE(QuoteGrammar::quoteTextAt(file, hole + 3), crlf("D"));
    // The first quotation is the hole and A: shown for a start in the last.
    QCOMPARE(QuoteGrammar::quoteTextAt(file, file.size()), crlf(QByteArray(hole, '\0') + "A" + sep));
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
        pickFromFile(UsualQuoteFile::usualSource());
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
    QTest::addRow("a pair of surrogates kept whole") << QByteArray(longest - 1, 'x') + "\xf0\x9f\x98\x80y"
                                                     << QString(longest - 1, u'x') + QStringLiteral("\U0001F600\ny");
}

void TestQuotePicker::displayBreaksOnlyOverlongLines()
{
    QFETCH(QByteArray, quoteText);
    QFETCH(QString, shown);
    QCOMPARE(QuoteDisplay::text(quoteText), shown);
}

void TestQuotePicker::kindOfFile_data()
{
    QTest::addColumn<QByteArray>("content");
    // quote, lf quotes, collection, crlf collection, paragraphs, crlf
    // paragraphs, or no text.
    QTest::addColumn<QString>("kind");

    const QString quote = QStringLiteral("quote");
    const QString lfQuotes = QStringLiteral("lf quotes");
    const QString collection = QStringLiteral("collection");
    const QString crlfCollection = QStringLiteral("crlf collection");
    const QString noText = QStringLiteral("no text");

    QTest::addRow("the worked example") << worked << quote;
    QTest::addRow("CR LF, a line of %% inside a quotation") << QByteArray("A\r\n%\r\nB" + sep + "C\r\n") << quote;
    QTest::addRow("CR LF, a line of %% in the first quotation, the separator later")
        << QByteArray("A\r\n%\r\nB\r\n") + QByteArray(30000, 'x') + sep + "C\r\n"
        << quote;
    QTest::addRow("CR LF, a line of one space ended by LF alone") << QByteArray("A\r\nB\r\n \nC\r\n") << quote;
    QTest::addRow("CR LF, such a line beside a separator") << QByteArray("A\r\n \nB" + sep + "C\r\n") << quote;
    QTest::addRow("CR LF, no separator: one quotation") << QByteArray("Just one\r\nquotation\r\n") << quote;
    QTest::addRow("LF, no separator: one quotation") << QByteArray("Just one\nquotation\n") << quote;
    QTest::addRow("LF, a line of one space first only") << QByteArray(" \nA\n") << quote;
    QTest::addRow("8-bit text") << QByteArray("caf\xe9" + sep + "na\xefve\r\n") << quote;
    QTest::addRow("empty") << QByteArray() << quote;
    QTest::addRow("the separator only after 64 KiB") << QByteArray(64 * 1024, 'x') + "\n \nB\n" << quote;

    QTest::addRow("LF, a line of one space") << QByteArray("AB\n \nCDE\n \nFG\n") << lfQuotes;
    // Two spaces are no line of one space, but a line that looks empty.
    QTest::addRow("LF, two spaces are no separator") << QByteArray("AB\n  \nCD\n") << QStringLiteral("paragraphs");
    QTest::addRow("LF, a CR LF after 64 KiB") << QByteArray("A\n \nB\n") + QByteArray(64 * 1024, 'x') + "\r\n"
                                              << lfQuotes;

    QTest::addRow("fortune's form") << QByteArray("A\n%\nB\n%\n") << collection;
    QTest::addRow("a line of %% first") << QByteArray("%\nA\n") << collection;
    QTest::addRow("a line of %% last, no line break") << QByteArray("A\n%") << collection;
    QTest::addRow("only a %%") << QByteArray("%") << collection;
    QTest::addRow("LF, lines of %% and of one space") << QByteArray("A\n \nB\n%\nC\n") << collection;
    QTest::addRow("%% inside a line is text") << QByteArray("A 20%\n%%\n %\n% \nB\n") << quote;
    QTest::addRow("CR LF collection") << QByteArray("A\r\n%\r\nB\r\n%\r\n") << crlfCollection;
    QTest::addRow("a line of %% after a CR LF, ended by LF") << QByteArray("A\r\n%\nB\r\n") << crlfCollection;

    const QString paragraphs = QStringLiteral("paragraphs");
    QTest::addRow("paragraphs") << QByteArray("One\nline\n\nTwo\n\n\nThree\n") << paragraphs;
    QTest::addRow("paragraphs between lines of blanks") << QByteArray("A\n \t\nB\n") << paragraphs;
    QTest::addRow("the quote format, its lines of one space trimmed")
        << QByteArray("\r\nA\r\n\r\nB\r\n\r\n") << QStringLiteral("crlf paragraphs");
    QTest::addRow("empty lines before and after one paragraph") << QByteArray("\n\r\nA\nB\n\n \n") << quote;
    QTest::addRow("empty lines and a line of %%") << QByteArray("A\n\nB\n%\nC\n") << collection;
    QTest::addRow("empty lines and a line of one space") << QByteArray("A\n\nB\n \nC\n") << lfQuotes;
    QTest::addRow("empty lines and a separator") << QByteArray("A\r\n\r\nB" + sep + "C\r\n") << quote;
    QTest::addRow("an empty line only after 64 KiB") << QByteArray(64 * 1024, 'x') + "\n\nB\n" << quote;

    QTest::addRow("a NUL byte") << QByteArray("A\n%\nB\0\n", 8) << noText;
    QTest::addRow("a NUL byte at 8 KiB") << QByteArray(8 * 1024 - 1, 'x') + QByteArray(1, '\0') << noText;
    QTest::addRow("a NUL byte after 8 KiB") << QByteArray(8 * 1024, 'x') + QByteArray(1, '\0') << quote;
    QTest::addRow("UTF-16") << QByteArray("\xff\xfe"
                                          "A\0\r\0\n\0",
                                          8)
                            << noText;
}

void TestQuotePicker::kindOfFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, kind);
    TestFolder folder;
    runtime::ByteFile file(folder.write(QStringLiteral("quotes.txt"), content));
    QString found;
    try {
        switch (QuotePicker::kindOf(file)) {
        case QuoteKind::QuoteFormat:
            found = QStringLiteral("quote");
            break;
        case QuoteKind::LineFeedQuotes:
            found = QStringLiteral("lf quotes");
            break;
        case QuoteKind::Collection:
            found = QStringLiteral("collection");
            break;
        case QuoteKind::CrLfCollection:
            found = QStringLiteral("crlf collection");
            break;
        case QuoteKind::Paragraphs:
            found = QStringLiteral("paragraphs");
            break;
        case QuoteKind::CrLfParagraphs:
            found = QStringLiteral("crlf paragraphs");
            break;
        }
    } catch (const runtime::Failure &failure) {
        QVERIFY2(failure.message().contains(QStringLiteral("is not a text file")), qPrintable(failure.message()));
        found = QStringLiteral("no text");
    }
    QCOMPARE(found, kind);
}

void TestQuotePicker::pickFromTheOtherKinds_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("kind");
    // For the starts 1, 2, ...: the quote text each gives.
    QTest::addColumn<QByteArrayList>("shown");

    // The worked example with LF lines: the same picks, a line feed for CR LF.
    const QByteArray lfSep("\n \n");
    QByteArrayList lf;
    for (int start = 1; start <= 14; ++start)
        lf << (start <= 3 ? "\nCDE" + lfSep : start <= 9 ? QByteArray("\nFG\n") : "\nAB" + lfSep);
    QTest::addRow("LF quotes, worked example")
        << QByteArray("AB\n \nCDE\n \nFG\n") << int(QuoteKind::LineFeedQuotes) << lf;

    // A B, LF, %, LF, C D E, LF, %, LF, F G, LF: 14 bytes. A separator counts
    // from the line break before its %.
    QByteArrayList fortune;
    for (int start = 1; start <= 14; ++start)
        fortune << (start <= 3 ? QByteArray("CDE") : start <= 9 ? QByteArray("FG") : QByteArray("AB"));
    QTest::addRow("collection") << QByteArray("AB\n%\nCDE\n%\nFG\n") << int(QuoteKind::Collection) << fortune;

    // As fortune's files end: the last % line opens no empty quotation.
    QByteArrayList endsWithPercent;
    for (int start = 1; start <= 11; ++start)
        endsWithPercent << (start <= 3 ? QByteArray("CDE") : QByteArray("AB"));
    QTest::addRow("collection ending with a line of %%")
        << QByteArray("AB\n%\nCDE\n%\n") << int(QuoteKind::Collection) << endsWithPercent;
    QTest::addRow("collection ending with a %% and no line break")
        << QByteArray("AB\n%\nCDE\n%") << int(QuoteKind::Collection)
        << QByteArrayList{"CDE", "CDE", "CDE", "AB", "AB", "AB", "AB", "AB", "AB", "AB"};

    QTest::addRow("CR LF collection") << QByteArray("AB\r\n%\r\nCDE\r\n") << int(QuoteKind::CrLfCollection)
                                      << QByteArrayList{"CDE", "CDE", "CDE", "CDE", "AB", "AB",
                                                        "AB",  "AB",  "AB",  "AB",  "AB", "AB"};

    // Lines of % in a row, a quotation of empty lines, and a % line first:
    // none of them is ever shown, nor any % line.
    QTest::addRow("collection with empty quotations")
        << QByteArray("%\nA\n%\n%\n\n\n%\nB\n") << int(QuoteKind::Collection)
        << QByteArrayList{"B", "B", "B", "B", "B", "B", "B", "B", "B", "B", "A", "A", "A", "A"};
    // A quotation of blanks alone shows nothing, and is passed over too.
    QTest::addRow("collection with its lines kept whole")
        << QByteArray("One\n\n  two 50%\n%%\n%\n \t\r\n") << int(QuoteKind::Collection)
        << QByteArrayList(24, "One\n\n  two 50%\n%%");
    QTest::addRow("collection of one quotation without a line break")
        << QByteArray("Q") << int(QuoteKind::Collection) << QByteArrayList{"Q"};

    // As the collection above, with empty lines for its lines of "%": the
    // empty lines in a row are one separator, never an empty paragraph.
    QByteArrayList paragraphs;
    for (int start = 1; start <= 13; ++start)
        paragraphs << (start <= 3 ? QByteArray("CDE") : start <= 9 ? QByteArray("FG") : QByteArray("AB"));
    QTest::addRow("paragraphs") << QByteArray("AB\n\nCDE\n\n\nFG\n") << int(QuoteKind::Paragraphs) << paragraphs;
    QTest::addRow("the quote format, its lines of one space trimmed")
        << QByteArray("\r\nA\r\n\r\nB\r\n") << int(QuoteKind::CrLfParagraphs)
        << QByteArrayList{"B", "B", "B", "B", "B", "A", "A", "A", "A", "A"};
    // A line of "%" is text there; lines of blanks are empty lines.
    QTest::addRow("paragraphs with a line of %%")
        << QByteArray("A\n%\n \n\t\nB\n") << int(QuoteKind::Paragraphs)
        << QByteArrayList{"B", "B", "B", "B", "B", "B", "A\n%", "A\n%", "A\n%", "A\n%"};
}

void TestQuotePicker::pickFromTheOtherKinds()
{
    QFETCH(QByteArray, content);
    QFETCH(int, kind);
    QFETCH(QByteArrayList, shown);
    QCOMPARE(shown.size(), content.size());
    TestFolder folder;
    runtime::ByteFile file(folder.write(QStringLiteral("quotes.txt"), content));
    for (qint64 start = 1; start <= content.size(); ++start) {
        const QByteArray text = QuoteGrammar::quoteTextAt(file, QuoteKind::Kind(kind), start);
        QVERIFY2(text == shown.at(start - 1),
                 qPrintable(
                     QStringLiteral("start %1: %2").arg(start).arg(QString::fromLatin1(text.toPercentEncoding()))));
    }
}

void TestQuotePicker::collectionBounds_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("start");
    // Empty: shown without failure.
    QTest::addColumn<QString>("failure");

    const qint64 longest = QuoteGrammar::longestQuotation;
    QTest::addRow("only lines of %%") << QByteArray("%\n%\n%\n") << qint64(2) << QStringLiteral("holds no quotations");
    QTest::addRow("only lines of %% and empty lines")
        << QByteArray("\n%\r\n\r\n%\n") << qint64(1) << QStringLiteral("holds no quotations");
    QTest::addRow("the longest quotation") << "A\n%\n" + QByteArray(longest, 'x') + "\n%\nB\n"
                                           << qint64(1) << QString();
    QTest::addRow("one byte longer")
        << "A\n%\n" + QByteArray(longest + 1, 'x') + "\n%\nB\n"
        << qint64(1) << QStringLiteral("The quotation at byte 5 of the quote file %1 is longer than 16777216 bytes");
    QTest::addRow("16 MiB of lines of %%")
        << "A\n%\n" + QByteArray(longest, '\n').replace("\n", "%\n") + "B\n"
        << qint64(1) << QStringLiteral("The quote file %1 holds no quotation in the 16777216 bytes from byte 5");
}

void TestQuotePicker::collectionBounds()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, start);
    QFETCH(QString, failure);
    TestFolder folder;
    const QString path = folder.write(QStringLiteral("quotes.txt"), content);
    runtime::ByteFile file(path);
    try {
        const QByteArray text = QuoteGrammar::quoteTextAt(file, QuoteKind::Collection, start);
        QVERIFY2(failure.isEmpty(), "no failure");
        QCOMPARE(text.size(), QuoteGrammar::longestQuotation);
    } catch (const runtime::Failure &caught) {
        QVERIFY2(!failure.isEmpty(), qPrintable(caught.message()));
        QVERIFY2(caught.message().contains(failure.arg(path)), qPrintable(caught.message()));
    }
}

void TestQuotePicker::collectionPastFourGiB()
{
    // Sparse: text, then a hole up to 5 GiB, then two more quotations.
    TestFolder folder;
    const QString path = folder.filePath(QStringLiteral("fortunes"));
    const qint64 past = 5LL * 1024 * 1024 * 1024;
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(QByteArray("Before\n%\n")), 9);
        QVERIFY(file.seek(past));
        const QByteArray tail("\n%\nPast four GiB\n%\nLast\n%\n");
        QCOMPARE(file.write(tail), tail.size());
    }
    const ChildOutcome outcome = runInChild(
        [&] {
    // Memory held far below the file's size.
#if !defined(__SANITIZE_ADDRESS__)
            // The sanitizer's own shadow memory is far beyond any such
            // bound, so there the plain build alone holds it.
            const rlimit memory{rlim_t(512) << 20, rlim_t(512) << 20};
            ::setrlimit(RLIMIT_AS, &memory);
#endif
            runtime::ByteFile file(path);
            const auto expect = [&](qint64 start, const QByteArray &shown) {
                if (QuoteGrammar::quoteTextAt(file, QuoteKind::Collection, start) != shown)
                    throw runtime::Failure(QStringLiteral("wrong quotation at start %1").arg(start));
            };
            expect(past + 1, "Past four GiB");
            expect(past + 5, "Last");
            expect(past + 20, "Before");
            // From inside the hole, which is no line break.
            expect(4LL * 1024 * 1024 * 1024 + 1, "Past four GiB");
        },
        15000);
    QVERIFY(!outcome.timedOut);
    QVERIFY2(outcome.finished, qPrintable(outcome.failure));
}

void TestQuotePicker::sourcesThatGiveNoPick_data()
{
    // Files in a folder of the test's own; the sources name them by path
    // within it.
    QTest::addColumn<NamedFiles>("files");
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QString>("message");

    using Files = NamedFiles;
    const QByteArray dat("\0\0\0\x02\0\0\0\x03", 8);
    QTest::addRow("a folder with no quote file")
        << Files{{QStringLiteral("f/fortunes.dat"), dat},
                 {QStringLiteral("f/.hidden"), "A\n"},
                 {QStringLiteral("f/sub/inside"), "A\n"},
                 {QStringLiteral("f/binary"), dat}}
        << QStringList{QStringLiteral("f")} << QStringLiteral("The folder %1/f holds no quote file");
    QTest::addRow("an empty folder") << Files{{QStringLiteral("f/sub/x"), "A\n"}}
                                     << QStringList{QStringLiteral("f/sub"), QStringLiteral("f")}
                                     << QStringLiteral("The folder %1/f holds no quote file");
    QTest::addRow("a .dat file alone") << Files{{QStringLiteral("fortunes.dat"), dat}}
                                       << QStringList{QStringLiteral("fortunes.dat")}
                                       << QStringLiteral(
                                              "Cannot pick from %1/fortunes.dat: it is an index file of fortune's");
    QTest::addRow("a binary file") << Files{{QStringLiteral("program"), "\x7f"
                                                                        "ELF\x02\x01\x01"
                                                                            + dat}}
                                   << QStringList{QStringLiteral("program")}
                                   << QStringLiteral("Cannot pick from %1/program: it is not a text file");
    QTest::addRow("a collection of only lines of %%")
        << Files{{QStringLiteral("c"), "%\n%\n"}} << QStringList{QStringLiteral("c")}
        << QStringLiteral("The quote file %1/c holds no quotations");
    QTest::addRow("empty files only") << Files{{QStringLiteral("a"), ""}, {QStringLiteral("b"), ""}}
                                      << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                      << QStringLiteral("The quote files %1/a, %1/b hold no quotations");
    QTest::addRow("a missing file among several")
        << Files{{QStringLiteral("a"), "A\r\n"}} << QStringList{QStringLiteral("a"), QStringLiteral("gone")}
        << QStringLiteral("Cannot open file %1/gone for reading");
    QTest::addRow("a link in a folder that leads nowhere")
        << Files{{QStringLiteral("f/a"), "A\r\n"}, {QStringLiteral("f/b -> ../gone"), QByteArray()}}
        << QStringList{QStringLiteral("f")} << QStringLiteral("Cannot open file %1/f/b for reading");
}

void TestQuotePicker::sourcesThatGiveNoPick()
{
    QFETCH(NamedFiles, files);
    QFETCH(QStringList, sources);
    QFETCH(QString, message);
    TestFolder folder;
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        const QString name = file.key().section(QStringLiteral(" -> "), 0, 0);
        QVERIFY(QDir().mkpath(QFileInfo(folder.filePath(name)).path()));
        if (file.key().contains(QStringLiteral(" -> ")))
            QVERIFY(QFile::link(file.key().section(QStringLiteral(" -> "), 1), folder.filePath(name)));
        else
            folder.write(name, file.value());
    }
    QStringList paths;
    for (const QString &source : sources)
        paths << folder.filePath(source);
    const ChildOutcome outcome = runInChild(
        [&] {
            runtime::Random random;
            QuotePicker::pick(sourcesOf(paths), random);
        },
        5000);
    QVERIFY(!outcome.timedOut);
    QVERIFY2(!outcome.finished, "no failure");
    QVERIFY2(outcome.failure.contains(message.arg(folder.path())), qPrintable(outcome.failure));
}

// One file that cannot be read among several stops every pick, whichever
// file the pick would have landed in.
void TestQuotePicker::unreadableFileAmongSeveral()
{
    TestFolder folder;
    QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                     | QFile::ReadOther | QFile::ExeOther));
    const QString readable = folder.write(QStringLiteral("readable"), QByteArray(1000, 'x') + "\r\n");
    const QString closed = folder.write(QStringLiteral("closed"), "A\r\n");
    QVERIFY(QFile::setPermissions(readable, QFile::ReadOwner | QFile::ReadOther));
    QVERIFY(QFile::setPermissions(closed, QFile::WriteOwner));
    for (const QStringList &paths : {QStringList{readable, closed}, QStringList{folder.path()}}) {
        const ChildOutcome outcome = runInChild([&] {
            dropRootPrivileges();
            runtime::Random random;
            for (int i = 0; i < 20; ++i)
                QuotePicker::pick(sourcesOf(paths), random);
        });
        QVERIFY2(!outcome.finished, "no failure");
        QVERIFY2(outcome.failure.startsWith(
                     QStringLiteral("Cannot open file %1 for reading: Permission denied").arg(closed)),
                 qPrintable(outcome.failure));
    }
}

// Over several files, the pick by bytes runs one random start over all of
// them together: each file's share is its length. Picked evenly, each
// quotation of every file has one share, and a file picked by bytes among
// them has the share of its quotations, inside which the bytes decide. A
// file reached twice counts once.
void TestQuotePicker::severalFilesShareByLength()
{
    TestFolder folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("f")));
    // 19 bytes, shares 3, 8 and 8; and a collection of 24 bytes, shares 16
    // and 8: 43 in all. Counted twice over, it would take 48 of 67.
    folder.write(QStringLiteral("f/quotes.txt"), worked);
    const QString fortunes = folder.write(QStringLiteral("f/fortunes"), "Only\nthis one\n%\n%\nAgain\n");
    QVERIFY(QFile::link(QStringLiteral("fortunes"), folder.filePath(QStringLiteral("f/fortunes-again"))));
    const QList<QuoteSources::Source> paths{{folder.filePath(QStringLiteral("f")), std::nullopt},
                                            {fortunes, std::nullopt}};
    // The folder's files in byte order of their names: the collection's 24
    // bytes first, then the quote file's 19.
    QList<double> numbers;
    for (qint64 start = 1; start <= 43; ++start)
        numbers << numberFor(start, 43);
    QByteArrayList expected;
    for (qint64 start = 1; start <= 24; ++start)
        expected << (start <= 16 ? QByteArray("Again") : QByteArray("Only\nthis one"));
    for (qint64 start = 1; start <= 19; ++start)
        expected << (start <= 3 ? crlf("CDE" + sep) : start <= 11 ? crlf("FG\r\n") : crlf("AB" + sep));
    PickOptions bytes;
    bytes.rule = PickOptions::Rule::Bytes;
    QCOMPARE(picksFor(QuoteSources(paths, bytes), numbers), expected);

    // By kind: five quotations, two of them the collection's; the quote
    // file's three fifths go by its bytes, 3, 8 and 8 of 19.
    QList<double> fifths;
    for (int i = 0; i < 5; ++i)
        fifths << (i + 0.5) / 5;
    // Starts 1, 3 and 4 of the quote file's 19 bytes.
    fifths << 2.01 / 5 << 2.45 / 5 << 2.5 / 5;
    QCOMPARE(picksFor(QuoteSources(paths, PickOptions()), fifths),
             (QByteArrayList{"Only\nthis one", "Again", crlf("FG\r\n"), crlf("FG\r\n"), crlf("AB" + sep),
                             crlf("CDE" + sep), crlf("CDE" + sep), crlf("FG\r\n")}));
}

// --max-lines draws again from a new random start, so the quotations that
// fit keep their shares among themselves; a long one gives its share to
// all of them in proportion, not to the one after it.
void TestQuotePicker::maxLinesKeepsTheShares()
{
    // Starts: 11 give the long one, 28 give B, 6 give C, 7 give A: 52
    // bytes. With the long one drawn again: B 28/41, C 6/41, A 7/41. Taking
    // the next one that fits instead would give B 39/52.
    TestFolder folder;
    const QByteArray content = "A long one" + sep + "L\r\nO\r\nN\r\nG\r\nlines\r\nhere" + sep + "B" + sep + "C\r\n";
    QCOMPARE(content.size(), 52);
    const QString path = folder.write(QStringLiteral("quotes.txt"), content);
    // A draw that lands on the long one (starts 1 to 11) is drawn again,
    // from the next number, as often as it takes.
    const QList<QList<qint64>> draws{{5, 12}, {11, 39}, {1, 40}, {5, 45}, {5, 46}, {5, 52}, {5, 7, 40}, {29}};
    QByteArrayList shown;
    for (const QList<qint64> &starts : draws) {
        QList<double> numbers;
        for (const qint64 start : starts)
            numbers << numberFor(start, 52);
        const runtime::Random::Chosen chosen(numbers);
        runtime::Random random;
        QuoteSources sources = sourcesOf({path}, 2);
        PickOptions options = sources.options();
        options.repeats = true;
        sources.setOptions(options);
        shown << QuotePicker::pick(sources, random).text;
        QCOMPARE(chosen.taken(), starts.size());
    }
    const QByteArray a = crlf("A long one" + sep);
    const QByteArray b = crlf("B" + sep);
    const QByteArray c = crlf("C\r\n");
    QCOMPARE(shown, (QByteArrayList{b, b, c, c, a, a, c, b}));
}

// Collections in fortune's own form: from every start, each gives one of its
// fortunes, every fortune comes up, and none carries a line of %. Those in
// the tree as a folder lists them, leaving out the .dat indexes, the .u8
// links and the subfolder; Debian's fortunes-min as the files that package
// owns, whatever else the machine has added to their folder.
void TestQuotePicker::fortunesEveryStart_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<QStringList>("expected");
    QTest::addRow("a folder of collections")
        << QString() << QStringList{QStringLiteral("fortunes"), QStringLiteral("riddles")};
    QTest::addRow("Debian's fortunes-min")
        << QStringLiteral("fortunes-min")
        << QStringList{QStringLiteral("fortunes"), QStringLiteral("literature"), QStringLiteral("riddles")};
}

void TestQuotePicker::fortunesEveryStart()
{
    QFETCH(QString, package);
    QFETCH(QStringList, expected);
    QStringList paths{fixturePath(QStringLiteral("fortunes"))};
    if (!package.isEmpty()) {
        paths = packageFiles(package, QStringLiteral("/usr/share/games/fortunes"));
        if (paths.isEmpty())
            QSKIP("fortunes-min is not installed: scripts/install-deps.sh --test installs it");
    }
    const QList<QuoteSources::File> files = sourcesOf(paths).files();
    QStringList names;
    for (const QuoteSources::File &file : files)
        names << QFileInfo(file.path).fileName();
    QCOMPARE(names, expected);
    for (const QuoteSources::File &listed : files) {
        runtime::ByteFile file(listed.path);
        QCOMPARE(QuotePicker::kindOf(file), QuoteKind::Collection);
        const std::set<QByteArray> fortunes = fortunesOf(TestFolder::read(listed.path));
        QVERIFY(fortunes.size() > 1);
        std::set<QByteArray> shown;
        for (qint64 start = 1; start <= file.size(); ++start)
            shown.insert(QuoteGrammar::quoteTextAt(file, QuoteKind::Collection, start));
        QVERIFY2(shown == fortunes, qPrintable(listed.path));
        for (const QByteArray &text : shown)
            QVERIFY(!text.startsWith("%\n") && !text.contains("\n%\n") && !text.endsWith("\n%"));
    }
}

void TestQuotePicker::walkGivesWhatEachStartShows_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("kind");

    const int quote = QuoteKind::QuoteFormat;
    const int collection = QuoteKind::Collection;
    QTest::addRow("worked example") << worked << quote;
    QTest::addRow("ends with a separator") << QByteArray("AB" + sep + "CDE" + sep) << quote;
    QTest::addRow("overlapping separators") << QByteArray("X\r\n \r\n \r\nY" + sep + "Z") << quote;
    QTest::addRow("an empty quotation") << QByteArray("A" + sep + sep + "B" + sep + "C") << quote;
    QTest::addRow("no separator") << QByteArray("Just one\r\nquotation\r\n") << quote;
    QTest::addRow("one byte") << QByteArray("Q") << quote;
    QTest::addRow("LF quotes") << QByteArray("AB\n \nCDE\n \nFG\n") << int(QuoteKind::LineFeedQuotes);
    QTest::addRow("LF quotes, blank ones passed over")
        << QByteArray("AB\n \n\n\n \nCDE\n \n  \n") << int(QuoteKind::LineFeedQuotes);
    QTest::addRow("LF quotes, a blank first") << QByteArray("\n \nAB\n \nCD\n") << int(QuoteKind::LineFeedQuotes);
    // The pick goes on from a blank one past the separator that ends it,
    // which an overlapping one may skip.
    QTest::addRow("LF quotes, blank ones between overlapping separators")
        << QByteArray("AB\n.E \n\n \n \n\n \nZ") << int(QuoteKind::LineFeedQuotes);
    QTest::addRow("collection after a byte order mark") << QByteArray("\xef\xbb\xbf"
                                                                      "AB\n%\nCD\n")
                                                        << collection;
    // A line of "%" just after the mark: no start falls in a line before
    // it, and the quotation after it is the first.
    QTest::addRow("collection with a line of %% after a byte order mark")
        << QByteArray("\xef\xbb\xbf%\nAB\n%\nCD\n") << collection;
    QTest::addRow("CR LF collection with a line of %% after a byte order mark")
        << QByteArray("\xef\xbb\xbf%\r\n \r\n\rB\nC\r\n \nD\r\n") << int(QuoteKind::CrLfCollection);
    QTest::addRow("collection") << QByteArray("AB\n%\nCDE\n%\nFG\n") << collection;
    QTest::addRow("collection ending with %%") << QByteArray("AB\n%\nCDE\n%\n") << collection;
    QTest::addRow("collection with empty quotations") << QByteArray("%\nA\n%\n%\n\n\n%\nB\n") << collection;
    QTest::addRow("collection of one blank quotation last") << QByteArray("One\n%\nTwo\n%\n \t\r\n") << collection;
    QTest::addRow("CR LF collection") << QByteArray("AB\r\n%\r\nCDE\r\n") << int(QuoteKind::CrLfCollection);
    QTest::addRow("paragraphs") << QByteArray("AB\n\nCDE\n\n\nFG\n") << int(QuoteKind::Paragraphs);
    QTest::addRow("paragraphs after empty lines and a byte order mark")
        << QByteArray("\xef\xbb\xbf\n \nAB\r\n\r\nCD\r\n\r\n") << int(QuoteKind::CrLfParagraphs);
    QTest::addRow("paragraphs ending without a line break") << QByteArray("A\n\nB\n\t") << int(QuoteKind::Paragraphs);
    QTest::addRow("a separator across reads") << QByteArray(65534, 'x') + sep + "Y" + sep + "Z" << quote;
    QTest::addRow("collection, quotations across reads")
        << QByteArray("A\n%\n" + QByteArray(3000, 'x') + "\n" + QByteArray(1500, 'y') + "\n%\nB\n%\n") << collection;
}

// The walk is the byte-position pick told the other way round: the places
// it gives are those the starts show, each with as many starts as show it,
// and the text from each place is the pick's.
void TestQuotePicker::walkGivesWhatEachStartShows()
{
    QFETCH(QByteArray, content);
    QFETCH(int, kind);
    TestFolder folder;
    runtime::ByteFile file(folder.write(QStringLiteral("quotes.txt"), content));
    std::map<qint64, qint64> byStarts;
    std::map<qint64, QByteArray> texts;
    for (qint64 start = 1; start <= file.size(); ++start) {
        const QuoteGrammar::Placed placed = QuoteGrammar::placedAt(file, QuoteKind::Kind(kind), start);
        ++byStarts[placed.begin];
        texts[placed.begin] = placed.text;
    }
    QuoteWalker walker(file, QuoteKind::Kind(kind));
    std::map<qint64, qint64> walked;
    WalkedQuotation quotation;
    while (walker.next(quotation)) {
        QVERIFY2(walked.count(quotation.begin) == 0, "a place given twice");
        walked[quotation.begin] = quotation.starts;
        QCOMPARE(QuoteGrammar::quoteTextFrom(file, QuoteKind::Kind(kind), quotation.begin), texts[quotation.begin]);
    }
    QCOMPARE(walked, byStarts);

    // In file order the walk gives the same places, each once, rising: what
    // a count of the quotations relies on; and, keeping what it read, the
    // same texts.
    QuoteWalker inFileOrder(file, QuoteKind::Kind(kind), QuoteWalker::Order::File);
    inFileOrder.keepTexts();
    QList<qint64> places;
    while (inFileOrder.next(quotation)) {
        places << quotation.begin;
        QCOMPARE(inFileOrder.quoteText(quotation), texts[quotation.begin]);
    }
    QList<qint64> shown;
    for (const auto &[begin, starts] : byStarts)
        shown << begin;
    QCOMPARE(places, shown);
}

// Every quotation of every source, in file order, for a search through
// them; the visit may stop the walk.
void TestQuotePicker::walkOverSources()
{
    TestFolder folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("f")));
    folder.write(QStringLiteral("f/a"), "A1\n%\nA2\n%\n");
    folder.write(QStringLiteral("f/b.dat"), QByteArray("\0\0\0\x02", 4));
    const QString quotes = folder.write(QStringLiteral("q.txt"), "Q1" + sep + "Q2\r\n");
    QStringList seen;
    QuotePicker::walkQuotations(
        sourcesOf({folder.filePath(QStringLiteral("f")), quotes}),
        [&](const QString &path, QuoteKind::Kind kind, runtime::ByteFile &file, const WalkedQuotation &quotation) {
            seen << QFileInfo(path).fileName() + QLatin1Char(':')
                        + QString::fromLatin1(
                              MailText::quotation(
                                  Quote{QuoteGrammar::quoteTextFrom(file, kind, quotation.begin), kind}))
                              .trimmed();
            return seen.size() < 4;
        });
    QCOMPARE(seen, (QStringList{QStringLiteral("a:A1"), QStringLiteral("a:A2"), QStringLiteral("q.txt:Q1"),
                                QStringLiteral("q.txt:Q2")}));
    seen.clear();
    QuotePicker::walkQuotations(sourcesOf({quotes}),
                                [&](const QString &, QuoteKind::Kind, runtime::ByteFile &, const WalkedQuotation &) {
                                    seen << QString();
                                    return false;
                                });
    QCOMPARE(seen.size(), 1);
}

void TestQuotePicker::evenPickGivesEachQuotationOneShare_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArrayList>("quotations");

    QTest::addRow("collection") << QByteArray("A long one, whose successor\nwould win by bytes\n%\nB\n%\nC\n%\n")
                                << QByteArrayList{"A long one, whose successor\nwould win by bytes", "B", "C"};
    QTest::addRow("collection with empty and blank quotations")
        << QByteArray("%\nA\n%\n%\n  \n%\nB\n") << QByteArrayList{"A", "B"};
    QTest::addRow("LF quotes") << QByteArray("A long first one\n \nB\n \nC\n")
                               << QByteArrayList{"\nA long first one\n \n", "\nB\n \n", "\nC\n"};
}

// Picked evenly, the number r gives quotation floor(r * n), whatever the
// lengths.
void TestQuotePicker::evenPickGivesEachQuotationOneShare()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArrayList, quotations);
    TestFolder folder;
    const QString path = folder.write(QStringLiteral("quotes"), content);
    const qsizetype n = quotations.size();
    QList<double> numbers;
    QByteArrayList expected;
    for (qsizetype i = 0; i < n; ++i) {
        numbers << double(i) / double(n) << (double(i) + 0.999) / double(n);
        expected << quotations.at(i) << quotations.at(i);
    }
    QCOMPARE(picksFor(sourcesOf({path}), numbers), expected);
    PickOptions even;
    even.rule = PickOptions::Rule::Even;
    QCOMPARE(picksFor(QuoteSources({{path, std::nullopt}}, even), numbers), expected);
}

// Three collections of 1, 2 and 3 quotations and a folder of two of 1 and
// 4; each row gives the sources' percentages ("-" for none), whether the
// shares are even, and the percent each file gets.
void TestQuotePicker::sharesPerSource_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<bool>("even");
    QTest::addColumn<QList<double>>("percents");

    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    const QString c = QStringLiteral("c");
    const QString f = QStringLiteral("f");
    QTest::addRow("no shares: by quotations") << QStringList{a, b, c} << false << QList<double>{100. / 6, 200. / 6, 50};
    QTest::addRow("even") << QStringList{a, b, c} << true << QList<double>{100. / 3, 100. / 3, 100. / 3};
    QTest::addRow("a percentage, the rest by quotations")
        << QStringList{a + QStringLiteral("=30"), b, c} << false << QList<double>{30, 28, 42};
    QTest::addRow("a percentage, the rest even")
        << QStringList{a + QStringLiteral("=30"), b, c} << true << QList<double>{30, 35, 35};
    QTest::addRow("all given") << QStringList{a + QStringLiteral("=10"), b + QStringLiteral("=90")} << false
                               << QList<double>{10, 90};
    QTest::addRow("a folder's part by its files' quotations")
        << QStringList{f + QStringLiteral("=50"), a} << false << QList<double>{40, 10, 50};
    QTest::addRow("a folder's part even")
        << QStringList{f + QStringLiteral("=50"), a} << true << QList<double>{25, 25, 50};
    QTest::addRow("a folder among the rest")
        << QStringList{f, a + QStringLiteral("=40")} << false << QList<double>{48, 12, 40};
    QTest::addRow("a source named twice, each share its own")
        << QStringList{a + QStringLiteral("=30"), b + QStringLiteral("=30"), a + QStringLiteral("=40")} << false
        << QList<double>{30, 30, 40};
}

void TestQuotePicker::sharesPerSource()
{
    QFETCH(QStringList, sources);
    QFETCH(bool, even);
    QFETCH(QList<double>, percents);
    TestFolder folder;
    folder.write(QStringLiteral("a"), "A\n%\n");
    folder.write(QStringLiteral("b"), "B1\n%\nB2\n%\n");
    folder.write(QStringLiteral("c"), "C1\n%\nC2\n%\nC3\n%\n");
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("f")));
    folder.write(QStringLiteral("f/one"), "F\n%\n");
    folder.write(QStringLiteral("f/four"), "1\n%\n2\n%\n3\n%\n4\n");
    QList<QuoteSources::Source> given;
    for (const QString &source : sources) {
        const QString path = folder.filePath(source.section(QLatin1Char('='), 0, 0));
        if (source.contains(QLatin1Char('=')))
            given << QuoteSources::Source{path, source.section(QLatin1Char('='), 1).toDouble()};
        else
            given << QuoteSources::Source{path, std::nullopt};
    }
    PickOptions options;
    options.repeats = true;
    const QuoteSources quoteSources(given, options, even);
    QCOMPARE(quoteSources.shareProblem(), QString());
    QList<double> listed;
    for (const QuoteSources::Share &share : quoteSources.shares()) {
        if (!share.folder)
            listed << share.percent;
        // A folder's files in byte order of their names: four, one.
        for (const QuoteSources::Share &file : share.files)
            listed << file.percent;
    }
    QCOMPARE(listed.size(), percents.size());
    for (qsizetype i = 0; i < listed.size(); ++i)
        QVERIFY2(qAbs(listed.at(i) - percents.at(i)) < 1e-9, qPrintable(QString::number(listed.at(i))));

    // A pick lands where the listing says: the middle of each file's part.
    double before = 0;
    QStringList landed;
    QStringList expected;
    const QList<QuoteSources::File> files = quoteSources.files();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const runtime::Random::Chosen chosen({(before + percents.at(i) / 2) / 100});
        runtime::Random random;
        QuotePlace place;
        QuotePicker::pick(quoteSources, random, QuotePlace(), &place);
        landed << QString::number(place.inode);
        expected << QString::number(runtime::ByteFile(files.at(i).path).identity().inode);
        before += percents.at(i);
    }
    QCOMPARE(landed, expected);
}

void TestQuotePicker::shareProblems_data()
{
    QTest::addColumn<QList<double>>("percents"); // -1: none
    QTest::addColumn<QString>("problem");

    QTest::addRow("more than 100") << QList<double>{60, 50}
                                   << QStringLiteral("The shares add up to 110%, more than 100%");
    QTest::addRow("more than 100 with others left")
        << QList<double>{70, 40, -1} << QStringLiteral("The shares add up to 110%, more than 100%");
    QTest::addRow("less than 100, all given")
        << QList<double>{30, 30}
        << QStringLiteral("The shares add up to 60%, not 100%, and no source is left to take the rest");
    QTest::addRow("100 with a source left")
        << QList<double>{100, -1} << QStringLiteral("The shares add up to 100%, leaving nothing for /q/1");
    QTest::addRow("below 0") << QList<double>{-5, -1} << QStringLiteral("The share -5% of /q/0 is not from 0% to 100%");
    QTest::addRow("thirds") << QList<double>{33.3333333, 33.3333333, 33.3333334} << QString();
    QTest::addRow("none") << QList<double>{-1, -1} << QString();
}

void TestQuotePicker::shareProblems()
{
    QFETCH(QList<double>, percents);
    QFETCH(QString, problem);
    QList<QuoteSources::Source> sources;
    for (qsizetype i = 0; i < percents.size(); ++i) {
        const QString path = QStringLiteral("/q/%1").arg(i);
        if (percents.at(i) == -1)
            sources << QuoteSources::Source{path, std::nullopt};
        else
            sources << QuoteSources::Source{path, percents.at(i)};
    }
    QCOMPARE(QuoteSources(sources, PickOptions()).shareProblem(), problem);
}

// fortune's measure of each quotation of a collection is strfile's: the
// bytes from one place in its table to the next, less the line of "%".
void TestQuotePicker::fortuneLengthAsStrfileCounts_data()
{
    QTest::addColumn<QByteArray>("content");
    // strfile's options: -x marks the text rot13.
    QTest::addColumn<QStringList>("options");

    QTest::addRow("trailing empty lines") << QByteArray("a\n\n\n%\nsecond\n\t\t-- one\n%\n") << QStringList();
    QTest::addRow("bytes of Latin-1 and of UTF-8") << QByteArray("caf\xe9\n%\ncaf\xc3\xa9\n%\n") << QStringList();
    QTest::addRow("rot13") << QByteArray("Uryyb jbeyq\n%\nOlr\n%\n") << QStringList{QStringLiteral("-x")};
    QTest::addRow("lines of blanks and a line of \"%% \"") << QByteArray("x\n \n% \n\t\n%\ny\n%\n") << QStringList();
}

void TestQuotePicker::fortuneLengthAsStrfileCounts()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, options);
    const QString strfile = QStringLiteral("/usr/bin/strfile");
    if (!QFileInfo::exists(strfile))
        QSKIP("strfile (fortune-mod) is not installed: scripts/install-deps.sh --test installs it");
    TestFolder folder;
    const QString path = folder.write(QStringLiteral("c"), content);
    QProcess process;
    process.start(strfile, options + QStringList{QStringLiteral("-s"), path});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QByteArray index = TestFolder::read(path + QStringLiteral(".dat"));
    const auto word = [&index](qsizetype at) {
        return qint64(quint8(index.at(at))) << 24 | qint64(quint8(index.at(at + 1))) << 16
               | qint64(quint8(index.at(at + 2))) << 8 | qint64(quint8(index.at(at + 3)));
    };
    QList<qint64> strfileLengths;
    for (qint64 i = 0; i < word(4); ++i)
        strfileLengths << word(24 + 4 * (i + 1)) - word(24 + 4 * i) - 2;

    runtime::ByteFile file(path);
    const QuoteKind::Kind kind = QuotePicker::kindOf(file);
    QuoteWalker walker(file, kind, QuoteWalker::Order::File);
    WalkedQuotation quotation;
    QList<qint64> lengths;
    while (walker.next(quotation))
        lengths << QuotePicker::fortuneLength(
            Quote::read(file, kind, QuoteGrammar::quoteTextFrom(file, kind, quotation.begin)));
    QCOMPARE(lengths, strfileLengths);

    // The quote format has no index of fortune's: its measure is what
    // --print gives, the one final line feed included.
    QCOMPARE(QuotePicker::fortuneLength(Quote{crlf("Caf\xc3\xa9\r\ntwo" + sep), QuoteKind::QuoteFormat}), qint64(10));
}

// The length classes pick as the other limits do: exactly, among what
// fits, however few that is; the class and --max-lines both hold.
void TestQuotePicker::lengthClassesPickAmongWhatFits()
{
    TestFolder folder;
    // First one that fits in no case below, where the quick draws land;
    // then lengths 6, 3 and 6 ("A\nA\nA\n", "BB\n", "CCCCC\n"), and 20
    // more of 9.
    QByteArray content("Z\nZ\n" + QByteArray(100, 'Z') + "\n%\nA\nA\nA\n%\nBB\n%\nCCCCC\n%\n");
    for (int i = 0; i < 20; ++i)
        content += "12345678\n%\n";
    const QString path = folder.write(QStringLiteral("c"), content);
    const struct
    {
        PickOptions::Length length;
        qint64 boundary;
        int maxLines;
        QByteArrayList shown;
    } cases[] = {
        {PickOptions::Length::Short, 3, 0, {"BB\n"}},
        {PickOptions::Length::Short, 6, 1, {"BB\n", "CCCCC\n"}},
        {PickOptions::Length::Short, 6, 0, {"A\nA\nA\n", "BB\n", "CCCCC\n"}},
        {PickOptions::Length::Long, 5, 2, {"CCCCC\n", "12345678\n"}},
        {PickOptions::Length::Long, 8, 1, {"12345678\n"}},
        {PickOptions::Length::Short, 2, 0, {}},
    };
    for (const auto &c : cases) {
        PickOptions options;
        options.length = c.length;
        options.lengthBoundary = c.boundary;
        options.maxLines = c.maxLines;
        options.repeats = true;
        QSet<QByteArray> seen;
        for (double r = 0.01; r < 1; r += 0.02) {
            const runtime::Random::Chosen chosen(QList<double>(QuotePicker::quickDraws, 0.0) + QList<double>{r});
            runtime::Random random;
            try {
                seen.insert(
                    MailText::quotation(QuotePicker::pick(QuoteSources({{path, std::nullopt}}, options), random)));
            } catch (const runtime::Failure &failure) {
                QVERIFY2(c.shown.isEmpty(), qPrintable(failure.message()));
                QVERIFY2(failure.message().startsWith(
                             QStringLiteral("No short quotation (at most 2 bytes, --short) in ")),
                         qPrintable(failure.message()));
            }
        }
        QCOMPARE(seen, QSet<QByteArray>(c.shown.cbegin(), c.shown.cend()));
    }
}

void TestQuotePicker::limitsPickAmongWhatFits_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("rule");
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("maxChars");
    // The numbers the random source gives, in turn.
    QTest::addColumn<QList<double>>("numbers");
    // Empty: no quotation fits.
    QTest::addColumn<QByteArray>("shown");

    const int even = int(PickOptions::Rule::Even);
    const int bytes = int(PickOptions::Rule::Bytes);
    // Four quotations of 2, 1, 3 and 1 lines; the ones of one line are
    // "B" and "D" (5 and 1 characters as --print gives them, "Bbbbb").
    const QByteArray four("A\nA\n%\nBbbbb\n%\nC\nC\nC\n%\nD\n");
    QTest::addRow("a fit at once") << four << even << 1 << 0 << QList<double>{0.3} << QByteArray("Bbbbb");
    QTest::addRow("after draws that do not fit")
        << four << even << 1 << 0 << QList<double>{0.1, 0.6, 0.8} << QByteArray("D");
    // Every quick draw misses: the fitting ones are counted out, each
    // with one share of two.
    QList<double> misses(QuotePicker::quickDraws, 0.1);
    QTest::addRow("counted out, the first")
        << four << even << 1 << 0 << (misses + QList<double>{0.49}) << QByteArray("Bbbbb");
    QTest::addRow("counted out, the second")
        << four << even << 1 << 0 << (misses + QList<double>{0.5}) << QByteArray("D");
    QTest::addRow("characters") << four << even << 0 << 1 << (misses + QList<double>{0.0}) << QByteArray("D");
    QTest::addRow("lines and characters")
        << four << even << 2 << 3 << (QList<double>(QuotePicker::quickDraws, 0.6) + QList<double>{0.99})
        << QByteArray("A\nA");
    QTest::addRow("nothing fits") << four << even << 0 << 0 << QList<double>{0.1} << QByteArray("A\nA");
    QTest::addRow("none of one character")
        << QByteArray("AB\n%\nCD\n") << even << 0 << 1 << QList<double>{0.1} << QByteArray();
    // By bytes the counting keeps the bytes' shares: of the 24 starts, 4
    // give B and 8 give D; the draws land on C.
    QList<double> byteMisses(QuotePicker::quickDraws, 8.5 / 24);
    QTest::addRow("counted out by bytes, the first")
        << four << bytes << 1 << 0 << (byteMisses + QList<double>{3.9 / 12}) << QByteArray("Bbbbb");
    QTest::addRow("counted out by bytes, the second")
        << four << bytes << 1 << 0 << (byteMisses + QList<double>{4.1 / 12}) << QByteArray("D");
}

void TestQuotePicker::limitsPickAmongWhatFits()
{
    QFETCH(QByteArray, content);
    QFETCH(int, rule);
    QFETCH(int, maxLines);
    QFETCH(int, maxChars);
    QFETCH(QList<double>, numbers);
    QFETCH(QByteArray, shown);
    TestFolder folder;
    const QString path = folder.write(QStringLiteral("fortunes"), content);
    PickOptions options;
    options.rule = PickOptions::Rule(rule);
    options.maxLines = maxLines;
    options.maxChars = maxChars;
    options.repeats = true;
    const runtime::Random::Chosen chosen(numbers);
    runtime::Random random;
    try {
        const Quote quote = QuotePicker::pick(QuoteSources({{path, std::nullopt}}, options), random);
        QCOMPARE(quote.text, shown);
        QCOMPARE(chosen.taken(), numbers.size());
    } catch (const runtime::Failure &failure) {
        QVERIFY2(shown.isEmpty(), qPrintable(failure.message()));
        QCOMPARE(failure.message(),
                 QStringLiteral("No quotation of at most one character (--max-chars) in %1").arg(path));
        // At once: no draws but the quick ones.
        QCOMPARE(chosen.taken(), QuotePicker::quickDraws);
    }
}

void TestQuotePicker::countOutOverFilesWithShares_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QByteArray>("shown");
    // Half each: "x" weighs 1/4 of the whole, "y" 1/6, and "z" 1/6; of the
    // 7/12 that fit, "x" takes the first 3/7 of the count.
    QTest::addRow("in the first file") << 0.42 << QByteArray("x");
    QTest::addRow("the first of the second file") << 0.44 << QByteArray("y");
    QTest::addRow("the last of the second file") << 0.99 << QByteArray("z");
}

// Where the files have shares of their own the weights are no whole
// numbers: the count-out still lands on the quotation its number gives,
// in whichever file that is.
void TestQuotePicker::countOutOverFilesWithShares()
{
    QFETCH(double, number);
    QFETCH(QByteArray, shown);
    TestFolder folder;
    const QString first = folder.write(QStringLiteral("first"), "Aaaaaa\n%\nx\n");
    const QString second = folder.write(QStringLiteral("second"), "Bbbbbb\n%\ny\n%\nz\n");
    PickOptions options;
    options.rule = PickOptions::Rule::Even;
    options.maxChars = 1;
    options.repeats = true;
    // Every quick draw lands on "Aaaaaa", which does not fit.
    const runtime::Random::Chosen chosen(QList<double>(QuotePicker::quickDraws, 0.0) + QList<double>{number});
    runtime::Random random;
    QCOMPARE(QuotePicker::pick(QuoteSources({{first, 50.0}, {second, 50.0}}, options), random).text, shown);
}

// New Quote keeps away from the quotation on screen while there is
// another, whatever the numbers say; with only one, it shows that one.
void TestQuotePicker::avoidsTheQuotationOnScreen()
{
    TestFolder folder;
    const QString two = folder.write(QStringLiteral("two"), "Long first, short second\n%\nS\n");
    const QString one = folder.write(QStringLiteral("one"), "Only\n");
    for (const QString &path : {two, one}) {
        const runtime::Random::Chosen chosen({0.9});
        runtime::Random random;
        QuotePlace onScreen;
        const QByteArray first = QuotePicker::pick(sourcesOf({path}), random, {}, &onScreen).text;
        const QByteArray next = QuotePicker::pick(sourcesOf({path}), random, onScreen).text;
        QCOMPARE(next == first, path == one);
    }
}

void TestQuotePicker::initTestCase()
{
    // The cache and the memory of recent picks, the suite's own.
    QVERIFY(m_kept.isValid());
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_kept.filePath(QStringLiteral("cache"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_kept.filePath(QStringLiteral("state"))));
}

namespace {

// Ten quotations, Q0 to Q9, of different lengths.
QByteArray tenQuotations(char letter = 'Q')
{
    QByteArray content;
    for (int i = 0; i < 10; ++i)
        content += QByteArray(1, letter) + QByteArray::number(i) + QByteArray(i * 7, '.') + "\n%\n";
    return content;
}

QByteArray tenth(int i, char letter = 'Q')
{
    return QByteArray(1, letter) + QByteArray::number(i) + QByteArray(i * 7, '.');
}

// The cache entry of the file at path.
QString entryOf(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    return runtime::cacheFolder()
           + QStringLiteral("/%1-%2.index").arg(quint64(status.st_dev), 0, 16).arg(quint64(status.st_ino), 0, 16);
}

// Each of the ten, by the number that gives it to an even pick.
QByteArrayList pickEachOfTen(const QString &path)
{
    QList<double> numbers;
    for (int i = 0; i < 10; ++i)
        numbers << (i + 0.5) / 10;
    return picksFor(sourcesOf({path}), numbers);
}

QByteArrayList theTen(char letter = 'Q')
{
    QByteArrayList ten;
    for (int i = 0; i < 10; ++i)
        ten << tenth(i, letter);
    return ten;
}

// The folder name in folder for the variable, in place of the suite's
// until the guard ends.
auto homeIn(const char *variable, const TestFolder &folder, const QString &name, const QString &suiteFolder)
{
    qputenv(variable, QFile::encodeName(folder.filePath(name)));
    return qScopeGuard([variable, suiteFolder] { qputenv(variable, QFile::encodeName(suiteFolder)); });
}

// The cache of the test in folder, in place of the suite's.
auto cacheIn(const TestFolder &folder, const QString &suiteCache)
{
    return homeIn("XDG_CACHE_HOME", folder, QStringLiteral("cache"), suiteCache);
}

// The state folder of the test in folder, in place of the suite's.
auto stateIn(const TestFolder &folder, const QString &suiteState)
{
    return homeIn("XDG_STATE_HOME", folder, QStringLiteral("state"), suiteState);
}

void changeBytes(const QString &path, qint64 at, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(at));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The bytes at at rewritten in place, and the file's times put back as they
// were: only its change time tells the new version apart.
void changeBytesKeepingTimes(const QString &path, qint64 at, const QByteArray &bytes)
{
    struct stat before = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
    changeBytes(path, at, bytes);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

void TestQuotePicker::badCacheStillPicksRight_data()
{
    QTest::addColumn<QString>("state");
    for (const char *state :
         {"no cache folder", "the cache folder a file", "the cache folder not writable", "the entry empty",
          "the entry cut short", "a byte of its header changed", "an offset moved", "two offsets swapped",
          "an offset past the file", "foreign bytes", "another version", "the entry a folder", "the entry a FIFO",
          "another file's entry", "the file rewritten with its size and times put back",
          "a large file rewritten with its size and times put back, between the bytes its entry checks"})
        QTest::newRow(state) << QString::fromLatin1(state);
}

// Whatever the cache holds, each pick is the one its number gives, with no
// word on stderr and no failure; a bad entry gives way to a sound one.
void TestQuotePicker::badCacheStillPicksRight()
{
    QFETCH(QString, state);
    TestFolder folder;
    const QString cache = folder.filePath(QStringLiteral("cache"));
    const auto restore = cacheIn(folder, m_kept.filePath(QStringLiteral("cache")));
    // A large file holds the ten between the pieces of it that the entry
    // checks (its first 4 KiB, then from about an eighth on), after and
    // before quotations of blanks, which no pick shows: there, a rewrite of
    // the ten that keeps the size and times is told only by the change time.
    const bool large = state.startsWith(QLatin1String("a large file"));
    const QByteArray head = large ? QByteArray(9997, ' ') + "\n%\n" : QByteArray();
    const QByteArray tail = large ? QByteArray(200000 - 10000 - tenQuotations().size() - 1, ' ') + "\n" : QByteArray();
    const QString path = folder.write(QStringLiteral("fortunes"), head + tenQuotations() + tail);
    const QString entry = entryOf(path);
    QByteArrayList expected = theTen();

    // A sound entry first, for the states that spoil one.
    if (state != QLatin1String("no cache folder") && !state.startsWith(QLatin1String("the cache folder")))
        QCOMPARE(pickEachOfTen(path), expected);
    if (state == QLatin1String("the cache folder a file")) {
        QVERIFY(QDir().mkpath(cache));
        folder.write(QStringLiteral("cache/Tellomir"), "not a folder");
    } else if (state == QLatin1String("the cache folder not writable")) {
        QVERIFY(QDir().mkpath(runtime::cacheFolder()));
        QVERIFY(QFile::setPermissions(runtime::cacheFolder(), QFile::ReadOwner | QFile::ExeOwner));
    } else if (state == QLatin1String("the entry empty")) {
        QVERIFY(QFile::resize(entry, 0));
    } else if (state == QLatin1String("the entry cut short")) {
        QVERIFY(QFile::resize(entry, QFileInfo(entry).size() - 4));
    } else if (state == QLatin1String("a byte of its header changed")) {
        changeBytes(entry, 40, "\x7f");
    } else if (state == QLatin1String("an offset moved")) {
        changeBytes(entry, 128 + 8 * 4, QByteArray(1, char(TestFolder::read(entry).at(128 + 8 * 4) + 1)));
    } else if (state == QLatin1String("two offsets swapped")) {
        const QByteArray bytes = TestFolder::read(entry);
        changeBytes(entry, 128 + 8 * 3, bytes.mid(128 + 8 * 4, 8) + bytes.mid(128 + 8 * 3, 8));
    } else if (state == QLatin1String("an offset past the file")) {
        changeBytes(entry, 128 + 8 * 9, QByteArray(8, '\x7f'));
    } else if (state == QLatin1String("foreign bytes")) {
        QByteArray foreign(int(QFileInfo(entry).size()), 'x');
        folder.write(QStringLiteral("cache/Tellomir/") + QFileInfo(entry).fileName(), foreign);
    } else if (state == QLatin1String("another version")) {
        changeBytes(entry, 8, QByteArray("\x01\0\0\0", 4));
    } else if (state == QLatin1String("the entry a folder")) {
        QVERIFY(QFile::remove(entry));
        QVERIFY(QDir().mkdir(entry));
    } else if (state == QLatin1String("the entry a FIFO")) {
        QVERIFY(QFile::remove(entry));
        QCOMPARE(::mkfifo(QFile::encodeName(entry).constData(), 0600), 0);
    } else if (state == QLatin1String("another file's entry")) {
        const QString other = folder.write(QStringLiteral("other"), tenQuotations('R') + "R10\n%\n");
        QCOMPARE(pickEachOfTen(other).size(), 10);
        QVERIFY(QFile::remove(entry));
        QVERIFY(QFile::copy(entryOf(other), entry));
    } else if (state.contains(QLatin1String("rewritten with its size and times put back"))) {
        // Other quotations in as many bytes. In the large file, the last of
        // the ten is cut in two by a line of "%": every offset the entry
        // holds still begins a quotation, but an eleventh follows, and the
        // even pick's numbers fall on other ones.
        QByteArray content;
        expected.clear();
        if (large) {
            content = tenQuotations();
            content.replace(content.size() - 3 - 33, 3, "\n%\n");
            expected = theTen().mid(0, 5) + theTen().mid(6, 3);
            expected << "Q9" + QByteArray(30, '.') << QByteArray(30, '.');
        } else {
            for (int i = 9; i >= 0; --i) {
                content += "P" + QByteArray::number(i) + QByteArray(i * 7, '.') + "\n%\n";
                expected << "P" + QByteArray::number(i) + QByteArray(i * 7, '.');
            }
        }
        QCOMPARE(content.size(), tenQuotations().size());
        changeBytesKeepingTimes(path, head.size(), content);
    }

    QStringList lines;
    runtime::StandardError::setHook([&lines](const QString &line) { lines << line; });
    QCOMPARE(pickEachOfTen(path), expected);
    QCOMPARE(pickEachOfTen(path), expected);
    runtime::StandardError::setHook({});
    QCOMPARE(lines, QStringList());
    QFile::setPermissions(runtime::cacheFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The first even pick walks the file and leaves an entry of 8 bytes a
// quotation and the file's name; later picks read it and no more of the
// file than they show.
void TestQuotePicker::cacheServesLaterPicks()
{
    TestFolder folder;
    const QString path = folder.write(QStringLiteral("fortunes"), tenQuotations());
    QCOMPARE(pickEachOfTen(path), theTen());
    const QString entry = entryOf(path);
    QCOMPARE(QFileInfo(entry).size(), 128 + 10 * 8 + QFile::encodeName(path).size());
    QVERIFY2(!QFileInfo(folder.path()).dir().entryList().contains(QStringLiteral("fortunes.index")),
             "nothing beside the user's files");
    // An entry that leads to other places would show other quotations:
    // the picks read it.
    const QDateTime written = QFileInfo(entry).lastModified();
    QCOMPARE(pickEachOfTen(path), theTen());
    QCOMPARE(QFileInfo(entry).lastModified(), written);
    // The byte-position pick makes none.
    const QString own = folder.write(QStringLiteral("quotes.txt"), worked);
    // An entry of an earlier file that had its number may still be there.
    QFile::remove(entryOf(own));
    QCOMPARE(picksFor(sourcesOf({own}), {0.5}).size(), 1);
    QVERIFY(!QFileInfo::exists(entryOf(own)));
}

// A file of paragraphs is picked as a collection is: evenly, each of them
// alone, by the cache's entry once it is made, whose places after empty
// lines of blanks and a byte order mark the picks trust.
void TestQuotePicker::paragraphsPickedEvenlyFromTheCache()
{
    TestFolder folder;
    const QString path =
        folder.write(QStringLiteral("paragraphs.txt"), "\xef\xbb\xbf\n\nOne,\nfirst.\n\nTwo\n \t\n\r\nThree\n\n");
    const QByteArrayList three{"One,\nfirst.", "Two", "Three"};
    QCOMPARE(picksFor(sourcesOf({path}), {0.1, 0.5, 0.9}), three);
    const QDateTime written = QFileInfo(entryOf(path)).lastModified();
    QVERIFY(written.isValid());
    QCOMPARE(picksFor(sourcesOf({path}), {0.1, 0.5, 0.9}), three);
    QCOMPARE(QFileInfo(entryOf(path)).lastModified(), written);
}

// Pickers at once, each making the entry and reading it: every pick is
// whole and right, and what stays in the cache is one sound entry.
void TestQuotePicker::concurrentPickersShareTheCache()
{
    TestFolder folder;
    QByteArray content;
    for (int i = 0; i < 20000; ++i)
        content += "Quotation " + QByteArray::number(i) + "\n%\n";
    const QString path = folder.write(QStringLiteral("fortunes"), content);
    std::atomic<int> wrong{0};
    std::vector<std::thread> pickers;
    for (int t = 0; t < 6; ++t) {
        pickers.emplace_back([&, t] {
            runtime::Random random;
            for (int i = 0; i < 20; ++i) {
                if (t % 2 == 0 && i % 5 == 0)
                    QFile::remove(entryOf(path));
                try {
                    const QByteArray text = QuotePicker::pick(sourcesOf({path}), random).text;
                    if (!text.startsWith("Quotation ") || text.contains('\n') || text.contains('%'))
                        ++wrong;
                } catch (const runtime::Failure &) {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread &picker : pickers)
        picker.join();
    QCOMPARE(wrong.load(), 0);
    QVERIFY(QFileInfo(entryOf(path)).size() == 128 + 20000 * 8 + QFile::encodeName(path).size()
            || !QFileInfo::exists(entryOf(path)));
    const QStringList left = QDir(runtime::cacheFolder()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : left)
        QVERIFY2(name.endsWith(QLatin1String(".index")) || name.endsWith(QLatin1String(".fits")), qPrintable(name));
}

namespace {

// Forty quotations, of which only three, S5, S17 and S30, are of 20
// characters or fewer.
QByteArray fortyWithThreeShort()
{
    QByteArray content;
    for (int i = 0; i < 40; ++i)
        content += (i == 5 || i == 17 || i == 30 ? "S" + QByteArray::number(i) : "L" + QByteArray(30, '.')) + "\n%\n";
    return content;
}

QStringList cacheEntries()
{
    return QDir(runtime::cacheFolder()).entryList({QStringLiteral("*.index")}, QDir::Files | QDir::System);
}

// The records of fitting quotations in the cache.
QStringList fittingRecords()
{
    QStringList records;
    for (const QString &name : QDir(runtime::cacheFolder()).entryList({QStringLiteral("*.fits")}, QDir::Files))
        records << QDir(runtime::cacheFolder()).filePath(name);
    return records;
}

} // namespace

void TestQuotePicker::limitedPicksReadKeptMeasures_data()
{
    QTest::addColumn<QString>("state");
    for (const char *state : {"sound", "a measure changed", "a place moved", "the measures cut short",
                              "their check changed", "the file rewritten with its size and times put back"})
        QTest::newRow(state) << QString::fromLatin1(state);
}

// A pick with a limit that few quotations meet keeps the measures of every
// quotation in the entry; later picks count out by them, and whatever has
// become of them, each pick is the one its number gives.
void TestQuotePicker::limitedPicksReadKeptMeasures()
{
    QFETCH(QString, state);
    TestFolder folder;
    const auto restore = cacheIn(folder, m_kept.filePath(QStringLiteral("cache")));
    const QString path = folder.write(QStringLiteral("fortunes"), fortyWithThreeShort());
    PickOptions options;
    options.maxChars = 20;
    options.repeats = true;
    const QuoteSources sources({{path, std::nullopt}}, options);
    // Every quick draw lands on a long one; the count-out takes the last
    // number, by the entry's measures: the record of what fits, which the
    // count keeps, goes first.
    const auto pickBy = [&](double number) {
        for (const QString &record : fittingRecords())
            QFile::remove(record);
        QList<double> numbers(QuotePicker::quickDraws, 0.99);
        numbers << number;
        const runtime::Random::Chosen chosen(numbers);
        runtime::Random random;
        return QuotePicker::pick(sources, random).text;
    };
    QCOMPARE(pickBy(0.5), QByteArray("S17"));
    const QString entry = entryOf(path);
    const qint64 measured = 128 + 40 * 8 + 40 * 28 + QFile::encodeName(path).size();
    QCOMPARE(QFileInfo(entry).size(), measured);

    const qint64 measuresAt = 128 + 40 * 8;
    QByteArrayList expected{"S5", "S17", "S30"};
    if (state == QLatin1String("a measure changed")) {
        // A long quotation's characters made 1: it would fit.
        changeBytes(entry, measuresAt + 28 * 2 + 16, QByteArray("\x01\0\0\0", 4));
    } else if (state == QLatin1String("a place moved")) {
        const QByteArray bytes = TestFolder::read(entry);
        changeBytes(entry, measuresAt + 28 * 17, QByteArray(1, char(bytes.at(measuresAt + 28 * 17) + 1)));
    } else if (state == QLatin1String("the measures cut short")) {
        QVERIFY(QFile::resize(entry, measured - 30));
    } else if (state == QLatin1String("their check changed")) {
        changeBytes(entry, 80, "\x55");
    } else if (state == QLatin1String("the file rewritten with its size and times put back")) {
        QByteArray content = fortyWithThreeShort();
        content.replace("S17\n", "Z17\n");
        changeBytesKeepingTimes(path, 0, content);
        expected[1] = "Z17";
    }

    QStringList lines;
    runtime::StandardError::setHook([&lines](const QString &line) { lines << line; });
    for (int round = 0; round < 2; ++round)
        QCOMPARE((QByteArrayList{pickBy(0.1), pickBy(0.5), pickBy(0.9)}), expected);
    runtime::StandardError::setHook({});
    QCOMPARE(lines, QStringList());
    QCOMPARE(QFileInfo(entry).size(), measured);
}

void TestQuotePicker::limitedPicksKeepWhatFits_data()
{
    QTest::addColumn<QString>("state");
    for (const char *state : {"sound", "the record spoiled", "the record cut short", "the entry's measures spoiled",
                              "the file rewritten with its size and times put back", "a file added"})
        QTest::newRow(state) << QString::fromLatin1(state);
}

// A count-out keeps which quotations fit its limits; later picks with the
// same limits from the same files draw and count by that record, and give
// the pick their numbers give without it, whatever has become of it.
void TestQuotePicker::limitedPicksKeepWhatFits()
{
    QFETCH(QString, state);
    TestFolder folder;
    const auto restore = cacheIn(folder, m_kept.filePath(QStringLiteral("cache")));
    const QString first = folder.write(QStringLiteral("one"), fortyWithThreeShort());
    const QString second = folder.write(QStringLiteral("two"), fortyWithThreeShort().replace("S", "T"));
    PickOptions options;
    options.maxChars = 20;
    options.repeats = true;
    QStringList files{first, second};
    const auto pickBy = [&](const QList<double> &numbers) {
        QList<QuoteSources::Source> sources;
        for (const QString &file : std::as_const(files))
            sources << QuoteSources::Source{file, std::nullopt};
        const runtime::Random::Chosen chosen(numbers);
        runtime::Random random;
        return QuotePicker::pick(QuoteSources(sources, options), random).text;
    };
    // Quick draws that land on long ones and then on a short one (the 6th
    // of 80, the 71st), where a count-out of all six would give another,
    // and counts out after every draw fails.
    const QList<QList<double>> numbers{{0.99, 5.5 / 80},
                                       {0.6, 0.5, 0.55, 70.5 / 80},
                                       QList<double>(QuotePicker::quickDraws, 0.99) + QList<double>{0.1},
                                       QList<double>(QuotePicker::quickDraws, 0.99) + QList<double>{0.9}};
    const auto picks = [&] {
        QByteArrayList picked;
        for (const QList<double> &drawn : numbers)
            picked << pickBy(drawn);
        return picked;
    };
    // What the numbers give from a cache of nothing.
    const auto uncached = [&] {
        const QByteArray cache = qgetenv("XDG_CACHE_HOME");
        TestFolder empty;
        qputenv("XDG_CACHE_HOME", QFile::encodeName(empty.path()));
        const QByteArrayList picked = picks();
        qputenv("XDG_CACHE_HOME", cache);
        return picked;
    };
    QByteArrayList expected{"S5", "T30", "S5", "T30"};
    QCOMPARE(uncached(), expected);
    QCOMPARE(picks(), expected);
    QCOMPARE(fittingRecords().size(), 1);
    const QString record = fittingRecords().constFirst();
    const QByteArray kept = TestFolder::read(record);

    if (state == QLatin1String("the record spoiled")) {
        // The number of the first file's first fitting quotation made that
        // of the long one before it: its draw would pass over it.
        changeBytes(record, kept.size() - 8 - 6 * 24 + 16, QByteArray("\x04", 1));
    } else if (state == QLatin1String("the record cut short")) {
        QVERIFY(QFile::resize(record, kept.size() - 24));
    } else if (state == QLatin1String("the entry's measures spoiled")) {
        // A long quotation's characters made 1 in the first file's entry:
        // the record, which still holds, does not read them.
        changeBytes(entryOf(first), 128 + 40 * 8 + 28 * 2 + 16, QByteArray("\x01\0\0\0", 4));
    } else if (state == QLatin1String("the file rewritten with its size and times put back")) {
        QByteArray content = fortyWithThreeShort();
        content.replace("S5\n", "Z5\n");
        changeBytesKeepingTimes(first, 0, content);
        expected = uncached();
        QCOMPARE(expected, (QByteArrayList{"Z5", "T30", "Z5", "T30"}));
    } else if (state == QLatin1String("a file added")) {
        files << folder.write(QStringLiteral("three"), fortyWithThreeShort().replace("S", "U"));
        expected = uncached();
    }
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(picks(), expected);
        // The count made its record anew where it did not hold.
        QCOMPARE(fittingRecords().size(), state == QLatin1String("a file added") ? 2 : 1);
    }
    if (state == QLatin1String("sound") || state == QLatin1String("the entry's measures spoiled"))
        QCOMPARE(TestFolder::read(record), kept);
    // The counts went by the record: the spoiled measure, which a walk of
    // the measures would have found and mended, is still there.
    if (state == QLatin1String("the entry's measures spoiled"))
        QCOMPARE(TestFolder::read(entryOf(first)).mid(128 + 40 * 8 + 28 * 2 + 16, 4), QByteArray("\x01\0\0\0", 4));
}

void TestQuotePicker::cacheKeepsTidy_data()
{
    QTest::addColumn<QString>("state");
    for (const char *state : {"a file saved by rename again and again", "a file removed", "leftovers of killed writers",
                              "over its bound", "FIFOs where entries and leftovers are"})
        QTest::newRow(state) << QString::fromLatin1(state);
}

// Whenever an entry is written, the entries that cannot serve go, and so
// do the temporary files of writers that were killed; the cache keeps
// under its bound, the entries used longest ago going first. Every pick
// stays right, without a word, and never waits.
void TestQuotePicker::cacheKeepsTidy()
{
    QFETCH(QString, state);
    TestFolder folder;
    const auto restore = cacheIn(folder, m_kept.filePath(QStringLiteral("cache")));
    const QString cache = runtime::cacheFolder();
    const auto boundBack = qScopeGuard([] { QuoteIndex::setCacheBound(QuoteIndex::maxCacheBytes); });
    QStringList lines;
    runtime::StandardError::setHook([&lines](const QString &line) { lines << line; });
    const auto hookBack = qScopeGuard([] { runtime::StandardError::setHook({}); });
    const QString a = folder.write(QStringLiteral("a"), tenQuotations('A'));
    const QString b = folder.write(QStringLiteral("b"), tenQuotations('B'));
    const QString c = folder.write(QStringLiteral("c"), tenQuotations('C'));

    if (state == QLatin1String("a file saved by rename again and again")) {
        for (char letter = 'D'; letter < 'K'; ++letter) {
            const QString saved = folder.write(QStringLiteral("a.new"), tenQuotations(letter));
            QVERIFY(::rename(QFile::encodeName(saved).constData(), QFile::encodeName(a).constData()) == 0);
            QCOMPARE(pickEachOfTen(a), theTen(letter));
        }
        QCOMPARE(cacheEntries(), QStringList{QFileInfo(entryOf(a)).fileName()});
    } else if (state == QLatin1String("a file removed")) {
        QCOMPARE(pickEachOfTen(a), theTen('A'));
        QCOMPARE(pickEachOfTen(b), theTen('B'));
        const QString gone = entryOf(a);
        QVERIFY(QFile::remove(a));
        QCOMPARE(pickEachOfTen(c), theTen('C'));
        QVERIFY(!QFileInfo::exists(gone));
        QCOMPARE(cacheEntries().size(), 2);
    } else if (state == QLatin1String("leftovers of killed writers")) {
        QVERIFY(QDir().mkpath(cache));
        const QString killed = folder.write(QStringLiteral("cache/Tellomir/1-2.index.new-AbC123"), "part");
        const QString writing = folder.write(QStringLiteral("cache/Tellomir/3-4.index.new-XyZ789"), "part");
        const int held = ::open(QFile::encodeName(writing).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0);
        const auto release = qScopeGuard([held] { ::close(held); });
        QCOMPARE(::flock(held, LOCK_EX | LOCK_NB), 0);
        QCOMPARE(pickEachOfTen(a), theTen('A'));
        QVERIFY(!QFileInfo::exists(killed));
        QVERIFY2(QFileInfo::exists(writing), "a writer at work keeps its file");
    } else if (state == QLatin1String("over its bound")) {
        // Room for two entries of ten quotations: the third written sends
        // the one used longest ago away.
        QCOMPARE(pickEachOfTen(a), theTen('A'));
        QuoteIndex::setCacheBound(2 * QFileInfo(entryOf(a)).size() + 10);
        QCOMPARE(pickEachOfTen(b), theTen('B'));
        QCOMPARE(pickEachOfTen(c), theTen('C'));
        QVERIFY(!QFileInfo::exists(entryOf(a)));
        QVERIFY(QFileInfo::exists(entryOf(b)) && QFileInfo::exists(entryOf(c)));
        QCOMPARE(pickEachOfTen(a), theTen('A'));
        QVERIFY(!QFileInfo::exists(entryOf(b)));
    } else {
        QVERIFY(QDir().mkpath(cache));
        for (const char *name : {"1-2.index", "3-4.index.new-FIFO00"})
            QCOMPARE(::mkfifo(QFile::encodeName(cache + QLatin1Char('/') + QLatin1String(name)).constData(), 0600), 0);
        QCOMPARE(pickEachOfTen(a), theTen('A'));
        QCOMPARE(pickEachOfTen(b), theTen('B'));
        QVERIFY(QFileInfo::exists(entryOf(a)) && QFileInfo::exists(entryOf(b)));
    }
    QCOMPARE(lines, QStringList());
}

// A cache or state folder named by bytes that are no UTF-8 is that folder,
// not one whose name looks like it.
void TestQuotePicker::eightBitFolderNamesKept()
{
    TestFolder folder;
    const QByteArray base = QFile::encodeName(folder.path());
    const QByteArray cache = base + "/cach\xe9";
    const QByteArray state = base + "/stat\xe9";
    qputenv("XDG_CACHE_HOME", cache);
    qputenv("XDG_STATE_HOME", state);
    const auto restore = qScopeGuard([this] {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_kept.filePath(QStringLiteral("cache"))));
        qputenv("XDG_STATE_HOME", QFile::encodeName(m_kept.filePath(QStringLiteral("state"))));
    });
    const QString path = folder.write(QStringLiteral("fortunes"), tenQuotations());
    runtime::Random random;
    QCOMPARE(QuotePicker::pick(QuoteSources({{path, std::nullopt}}, PickOptions()), random).text.left(1),
             QByteArray("Q"));
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    const QByteArray entry = cache + "/Tellomir/" + QByteArray::number(quint64(status.st_dev), 16) + '-'
                             + QByteArray::number(quint64(status.st_ino), 16) + ".index";
    QVERIFY2(::stat(entry.constData(), &status) == 0 && S_ISREG(status.st_mode), entry.constData());
    QVERIFY(::stat((state + "/Tellomir").constData(), &status) == 0 && S_ISDIR(status.st_mode));
    // Nothing beside the quote file and the two folders, which only a
    // name of the same bytes removes.
    std::set<std::string> names;
    for (const auto &found : std::filesystem::directory_iterator(base.toStdString()))
        names.insert(found.path().filename().string());
    QCOMPARE(names, (std::set<std::string>{"cach\xe9", "fortunes", "stat\xe9"}));
    std::filesystem::remove_all(cache.toStdString());
    std::filesystem::remove_all(state.toStdString());
}

void TestQuotePicker::memoryKeepsAwayFromRecentPicks_data()
{
    QTest::addColumn<int>("quotations");
    QTest::addColumn<bool>("repeats");
    QTest::addColumn<int>("keptAway"); // how many picks before each one it never repeats

    QTest::addRow("thirty: the last ten") << 30 << false << 10;
    QTest::addRow("twenty: the last ten") << 20 << false << 10;
    QTest::addRow("nineteen: the last nine") << 19 << false << 9;
    QTest::addRow("four: the last two") << 4 << false << 2;
    QTest::addRow("two: the last one") << 2 << false << 1;
    QTest::addRow("one: itself") << 1 << false << 0;
    QTest::addRow("--repeats") << 30 << true << 0;
}

// Whatever the numbers say (here always the same), a pick keeps away from
// the recent ones; with --repeats the numbers alone decide. The memory
// holds places, never text.
void TestQuotePicker::memoryKeepsAwayFromRecentPicks()
{
    QFETCH(int, quotations);
    QFETCH(bool, repeats);
    QFETCH(int, keptAway);
    QFile::remove(RecentPicks::path());
    TestFolder folder;
    QByteArray content;
    for (int i = 0; i < quotations; ++i)
        content += "Quotation number " + QByteArray::number(i) + "\n%\n";
    const QString path = folder.write(QStringLiteral("fortunes"), content);
    PickOptions options;
    options.repeats = repeats;
    const QuoteSources sources({{path, std::nullopt}}, options);
    const runtime::Random::Chosen chosen({0.01});
    runtime::Random random;
    QByteArrayList shown;
    for (int i = 0; i < 40; ++i)
        shown << QuotePicker::pick(sources, random).text;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        for (qsizetype before = qMax<qsizetype>(0, i - keptAway); before < i; ++before)
            QVERIFY2(shown.at(before) != shown.at(i), qPrintable(QStringLiteral("pick %1").arg(i)));
    }
    if (keptAway == 0)
        QCOMPARE(shown, QByteArrayList(40, shown.first()));
    const QByteArray memory = TestFolder::read(RecentPicks::path());
    QVERIFY2(!memory.contains("Quotation"), memory.constData());
    QVERIFY(RecentPicks().places().size() <= RecentPicks::kept);
}

void TestQuotePicker::badMemoryStillPicksRight_data()
{
    QTest::addColumn<QByteArray>("memory"); // "<folder>", "<fifo>", "<not writable>": made so
    QTest::addColumn<bool>("saysSo");

    QTest::addRow("missing") << QByteArray() << false;
    // As a run that made it and was ended before it wrote leaves it.
    QTest::addRow("empty") << QByteArray("") << false;
    QTest::addRow("foreign text") << QByteArray("Not the memory\n") << true;
    QTest::addRow("a line cut short") << QByteArray("Tellomir recent picks 1\n1 2") << true;
    QTest::addRow("a word in a line") << QByteArray("Tellomir recent picks 1\n1 two 3\n") << true;
    QTest::addRow("a negative place") << QByteArray("Tellomir recent picks 1\n1 2 -3\n") << true;
    QTest::addRow("another version") << QByteArray("Tellomir recent picks 9\n1 2 3\n") << true;
    QTest::addRow("the form before, read") << QByteArray("Tellomir recent picks 1\n1 2 3\n") << false;
    QTest::addRow("binary") << QByteArray("\0\x01\x02\xff", 4) << true;
    QTest::addRow("too long") << "Tellomir recent picks 1\n" + QByteArray(10000, '1') + "\n" << true;
    QTest::addRow("places of files long gone") << QByteArray("Tellomir recent picks 1\n1 2 3\n4 5 6\n") << false;
    QTest::addRow("a folder") << QByteArray("<folder>") << true;
    QTest::addRow("a FIFO") << QByteArray("<fifo>") << true;
    QTest::addRow("its folder a file") << QByteArray("<not writable>") << true;
}

// A memory that cannot serve never stops a pick, and says so in one line
// at most: the pick is the one its number gives.
void TestQuotePicker::badMemoryStillPicksRight()
{
    QFETCH(QByteArray, memory);
    QFETCH(bool, saysSo);
    TestFolder folder;
    const QString state = folder.filePath(QStringLiteral("state"));
    const auto restore = stateIn(folder, m_kept.filePath(QStringLiteral("state")));
    QVERIFY(QDir().mkpath(state));
    const QString memoryPath = RecentPicks::path();
    if (memory == "<folder>") {
        QVERIFY(QDir().mkpath(memoryPath));
    } else if (memory == "<fifo>") {
        QVERIFY(QDir().mkpath(runtime::stateFolder()));
        QCOMPARE(::mkfifo(QFile::encodeName(memoryPath).constData(), 0600), 0);
    } else if (memory == "<not writable>") {
        folder.write(QStringLiteral("state/Tellomir"), "a file");
    } else if (!memory.isNull()) {
        QVERIFY(QDir().mkpath(runtime::stateFolder()));
        folder.write(QStringLiteral("state/Tellomir/recent-picks"), memory);
    }
    const QString path = folder.write(QStringLiteral("fortunes"), tenQuotations());
    QStringList lines;
    runtime::StandardError::setHook([&lines](const QString &line) { lines << line; });
    const runtime::Random::Chosen chosen({0.35});
    runtime::Random random;
    const QByteArray first = QuotePicker::pick(sourcesOf({path}), random).text;
    const QByteArray second = QuotePicker::pick(sourcesOf({path}), random).text;
    runtime::StandardError::setHook({});
    QCOMPARE(first, tenth(3));
    // What could be written keeps the second from the first.
    if (!saysSo)
        QVERIFY(second != first);
    QCOMPARE(lines.size(), saysSo ? 1 : 0);
    if (saysSo)
        QVERIFY2(lines.constFirst().contains(memoryPath), qPrintable(lines.constFirst()));
}

// Runs at once each add their pick; the memory stays whole and bounded.
void TestQuotePicker::concurrentPickersShareTheMemory()
{
    QFile::remove(RecentPicks::path());
    TestFolder folder;
    QByteArray content;
    for (int i = 0; i < 100; ++i)
        content += "Quotation " + QByteArray::number(i) + "\n%\n";
    const QString path = folder.write(QStringLiteral("fortunes"), content);
    QStringList lines;
    runtime::StandardError::setHook([&lines](const QString &line) { lines << line; });
    std::vector<std::thread> pickers;
    std::atomic<int> failed{0};
    for (int t = 0; t < 6; ++t) {
        pickers.emplace_back([&] {
            runtime::Random random;
            for (int i = 0; i < 30; ++i) {
                try {
                    QuotePicker::pick(sourcesOf({path}), random);
                } catch (const runtime::Failure &) {
                    ++failed;
                }
            }
        });
    }
    for (std::thread &picker : pickers)
        picker.join();
    runtime::StandardError::setHook({});
    QCOMPARE(failed.load(), 0);
    QCOMPARE(lines, QStringList());
    QCOMPARE(RecentPicks().places().size(), RecentPicks::kept);
}

// A write of the memory cut short (a crash, the power gone) spoils only the
// half it went to: the picks of the write before are still read, without a
// word.
void TestQuotePicker::memoryCutShortKeepsTheWriteBefore()
{
    QFile::remove(RecentPicks::path());
    TestFolder folder;
    const QString path = folder.write(QStringLiteral("fortunes"), tenQuotations());
    runtime::Random random;
    QList<QuotePlace> picked(2);
    for (QuotePlace &place : picked)
        QuotePicker::pick(sourcesOf({path}), random, QuotePlace(), &place);
    QCOMPARE(RecentPicks().places(), picked);
    // The second write went to the second half, past the first's 4 KiB.
    QFile memory(RecentPicks::path());
    QVERIFY(memory.open(QIODevice::ReadWrite));
    QVERIFY(memory.seek(4096 + 40));
    QVERIFY(memory.write(QByteArray(8, '\0')) == 8);
    memory.close();
    QStringList lines;
    runtime::StandardError::setHook([&lines](const QString &line) { lines << line; });
    const QList<QuotePlace> read = RecentPicks().places();
    runtime::StandardError::setHook({});
    QCOMPARE(read, picked.mid(0, 1));
    QCOMPARE(lines, QStringList());
}

// The memory keeps the latest ten of each file, and of all the latest
// sixty: a file whose picks are older than sixty others is forgotten first.
void TestQuotePicker::memoryKeepsTenOfEachFile()
{
    QFile::remove(RecentPicks::path());
    QList<QuotePlace> expected;
    for (quint64 file = 1; file <= 7; ++file) {
        for (qint64 begin = 0; begin < 12; ++begin) {
            RecentPicks().remember(QuotePlace{9, file, begin});
            if (file > 1 && begin >= 2)
                expected << QuotePlace{9, file, begin};
        }
    }
    QCOMPARE(expected.size(), RecentPicks::keptInAll);
    QCOMPARE(RecentPicks().places(), expected);
}

void TestQuotePicker::sharesHoldUnderTheMemory_data()
{
    QTest::addColumn<bool>("even");
    QTest::newRow("50% three 50% thirty") << false;
    QTest::addRow("--even three thirty") << true;
}

// With the memory on, the first number of each pick still chooses the
// share, as with --repeats; the memory keeps repeats away inside it, each
// file by its own count: one for three quotations, ten for thirty.
void TestQuotePicker::sharesHoldUnderTheMemory()
{
    QFETCH(bool, even);
    QFile::remove(RecentPicks::path());
    TestFolder folder;
    const QString three = folder.write(QStringLiteral("three"), "T1\n%\nT2\n%\nT3\n%\n");
    QByteArray content;
    for (int i = 0; i < 30; ++i)
        content += "Quotation " + QByteArray::number(i) + "\n%\n";
    const QString thirty = folder.write(QStringLiteral("thirty"), content);
    const std::optional<double> half = even ? std::nullopt : std::optional<double>(50);
    const QuoteSources sources({{three, half}, {thirty, half}}, PickOptions(), even);
    std::mt19937_64 engine(30);
    std::uniform_real_distribution<double> uniform(0, 1);
    runtime::Random random;
    std::map<bool, QByteArrayList> shown;
    for (int pick = 0; pick < 300; ++pick) {
        QList<double> numbers;
        for (int i = 0; i < 8; ++i)
            numbers << uniform(engine);
        const runtime::Random::Chosen chosen(numbers);
        const QByteArray text = QuotePicker::pick(sources, random).text;
        const bool fromThree = numbers.first() < 0.5;
        QVERIFY2(text.startsWith('T') == fromThree, qPrintable(QStringLiteral("pick %1").arg(pick)));
        QByteArrayList &before = shown[fromThree];
        QVERIFY2(!before.mid(qMax<qsizetype>(0, before.size() - (fromThree ? 1 : 10))).contains(text),
                 qPrintable(QStringLiteral("pick %1 repeats %2").arg(pick).arg(QString::fromUtf8(text))));
        before << text;
    }
}

void TestQuotePicker::memoryThatRootMade_data()
{
    QTest::addColumn<bool>("folderToo");
    QTest::addRow("the memory: replaced") << false;
    QTest::addRow("their folder too: said once") << true;
}

// A memory that root made in the user's folder (sudo tellomir --print with
// the user's HOME) serves the user's later runs: replaced by one the user
// owns, or where the folder forbids it, one line says so and the picks go
// on.
void TestQuotePicker::memoryThatRootMade()
{
    if (::geteuid() != 0)
        QSKIP("only root can make a memory of another user's");
    QFETCH(bool, folderToo);
    TestFolder folder;
    const QString state = folder.filePath(QStringLiteral("state"));
    const QString cache = folder.filePath(QStringLiteral("cache"));
    const auto restore = stateIn(folder, m_kept.filePath(QStringLiteral("state")));
    const QString path = folder.write(QStringLiteral("fortunes"), tenQuotations());
    {
        runtime::Random random;
        QuotePicker::pick(sourcesOf({path}), random);
    }
    QVERIFY(QDir().mkpath(cache));
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                      | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(folder.path(), open));
    QStringList owned{state, cache};
    if (!folderToo)
        owned << runtime::stateFolder();
    for (const QString &file : owned)
        QCOMPARE(::chown(QFile::encodeName(file).constData(), unprivilegedUser(), gid_t(-1)), 0);

    const ChildOutcome outcome = runInChild(
        [&] {
            dropRootPrivileges();
            qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
            QStringList lines;
            runtime::StandardError::setHook([&lines](const QString &line) { lines << line; });
            const runtime::Random::Chosen chosen({0.35});
            runtime::Random random;
            const QByteArray first = QuotePicker::pick(sourcesOf({path}), random).text;
            const QByteArray second = QuotePicker::pick(sourcesOf({path}), random).text;
            if (lines.size() != (folderToo ? 1 : 0) || (folderToo && !lines.constFirst().contains(RecentPicks::path())))
                throw runtime::Failure(lines.join(QLatin1Char('\n')));
            if (first != tenth(3) || (!folderToo && second == first))
                throw runtime::Failure(QString::fromUtf8(first + " then " + second));
        },
        5000);
    QVERIFY2(outcome.finished, qPrintable(outcome.failure));
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(RecentPicks::path()).constData(), &info), 0);
    QCOMPARE(unsigned(info.st_uid), folderToo ? 0U : unprivilegedUser());
}

QTEST_GUILESS_MAIN(TestQuotePicker)
#include "tst_quotepicker.moc"
