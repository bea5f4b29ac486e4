// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ChildProcess.h"
#include "tests/TestFiles.h"

#include "quotes/MailText.h"
#include "quotes/QuoteDisplay.h"
#include "quotes/QuoteSources.h"
#include "quotes/UsualQuoteFile.h"
#include "runtime/Failure.h"
#include "runtime/KeptFiles.h"
#include "runtime/ProgramFolder.h"
#include "runtime/SettingsStore.h"
#include "runtime/StandardError.h"
#include "runtime/TextCodec.h"
#include "runtime/Translations.h"
#include "runtime/WriteLock.h"
#include "signature/ProgramFiles.h"
#include "signature/SignatureFiles.h"
#include "signature/SignaturePaths.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The quote format's line break, which ends a signed live file.
const QByteArray crLf("\r\n");

// What the program's faces hand the signature code: every file it must not
// write, with the usual quote file.
FilesInUse inUse()
{
    // Built afresh at each call. init() moves the program's folder for every row, and the refusals
    // compare paths in that folder, so a list kept from an earlier row would name files of a
    // folder that is gone.
    return ProgramFiles::inUse(QuoteSources::usual());
}

// Compared word for word with the warnings that checkAndRestore() returns, so a change of the
// wording in the program has to be made here as well.
const QString baseMissing = QStringLiteral(
    "Base sig file does not exist. Auto Signature Quotes will be disabled until you create this file and re-enable it.");
// When both files are missing this warning comes second. checks() compares the whole list, so the
// order of the two counts as much as their text.
const QString liveMissing = QStringLiteral(
    "Signature file does not exist. Auto Signature Quotes will be disabled until you correctly re-enter the file "
    "name or create this file and re-enable it.");

// Ends in a line break, so a signing adds nothing between it and the quotation. The rows of
// update_data() with "XY" and with an empty base file cover the other cases.
const QByteArray base("Jo Writer\r\njo@example.org\r\n");
// A live file as an earlier run left it.
const QByteArray signedBefore = base + "\r\nAn old quotation\r\n \r\n\r\n";
// One quotation as the quote format holds it: a line break first, then the text, then a line with
// a single blank. Tests that pass bare bytes add crLf themselves. Tests that pass a Quote leave it
// out, and the signed file is still expected to end in it when the base file uses CR LF.
const QByteArray quoteText("\r\nA quotation\r\n \r\n");

// Hidden and system entries are listed too. Without them a leftover temporary file, whose name
// begins with a dot, or a dangling link would go unseen by the checks that nothing else lies in
// the folder. The order by name lets callers compare with a plain sorted list.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The system's words for an error number.
QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The message of the failure that work throws, or a note that it threw none.
template <typename Work>
QString failureOf(Work &&work)
{
    // Catches runtime::Failure and nothing else, so another exception still reaches the test
    // framework. The note for "no failure" begins with none of the expected words, so a check on
    // the start of the message also fails when nothing was thrown.
    try {
        work();
    } catch (const runtime::Failure &failure) {
        return failure.message();
    }
    return QStringLiteral("(no failure)");
}

} // namespace

// Tests of signing, of the checks at an OK and of the restore, run against real files. init()
// gives every data row an empty folder that also serves as the program's folder. Work that needs a
// size limit, fewer privileges, a short lock wait or a signal runs in a child process, because
// such a change would otherwise stay with the test program and reach the rows that follow.
class TestSignature : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // for each row added. The _data slot runs before init(), when m_folder is still empty, so a
    // row cannot hold a path in the test folder. Rows use marks such as %1, {program} or %L, which
    // the test replaces.
    void update_data();
    void update();
    void twoRunsLeaveTheLastQuotation();
    void untickedTouchesNothing();
    void relativePathsResolveInTheProgramFolder();
    void homePathsResolveInTheHomeFolder();
    void storedPaths_data();
    void storedPaths();

    void checks_data();
    void checks();
    void laterOksInTheRun();
    void restoreUsesThePathsAsTheyStandNow();
    void wildcardPaths();

    void baseGoneAfterTheCheck();
    void samePathsAreRefused_data();
    void samePathsAreRefused();
    void linkAsTheLiveFile();
    void noSpaceLeft();
    void longLiveFileNames_data();
    void longLiveFileNames();
    void lockHeldByAnotherWriter();
    void memoryDoesNotFollowTheBaseFile_data();
    void memoryDoesNotFollowTheBaseFile();
    void faults_data();
    void faults();
    void staleTemporaryFiles();
    void lockThatIsNoFile_data();
    void lockThatIsNoFile();
    void locksOfOtherUsersAndFolders_data();
    void locksOfOtherUsersAndFolders();
    void accessRightsAreKept_data();
    void accessRightsAreKept();
    void signalsWaitForTheFinalCopy_data();
    void signalsWaitForTheFinalCopy();
    void baseCutShortWhileSigning_data();
    void baseCutShortWhileSigning();

    void settingsWithNulBytesAreUnreadable();
    void programsOwnFilesAreRefused_data();
    void programsOwnFilesAreRefused();
    void noControlCodeFromAnyByte_data();
    void noControlCodeFromAnyByte();
    void oneEncodingOutsideTheCrLfForm_data();
    void oneEncodingOutsideTheCrLfForm();
    void noSecondSeparator_data();
    void noSecondSeparator();
    void sharedOutputSendsMessagesToTheLog_data();
    void sharedOutputSendsMessagesToTheLog();

private:
    // Made by init() and destroyed by cleanup(), so no row sees the files of the one before.
    std::unique_ptr<TestFolder> m_folder;
    // Full paths of the base file and the live file in m_folder. init() sets the paths but creates
    // neither file, so each test decides which of them exists.
    QString m_base;
    QString m_live;

    // For names written as plain literals, which are read as Latin-1. It joins the name to the
    // test folder and does not ask whether such a file exists.
    QString path(const char *name) const { return m_folder->filePath(QString::fromLatin1(name)); }
    QByteArray live() const { return TestFolder::read(m_live); }
};

// Runs before every row. The override must stand before any call to the signature code, since
// relative paths, the quote file and the program's own folders are all looked up from the
// program's folder.
void TestSignature::init()
{
    m_folder = std::make_unique<TestFolder>();
    runtime::ProgramFolder::setOverride(m_folder->path());
    m_base = path("sigbase.txt");
    m_live = path("sig.txt");
}

// Qt Test calls this after a failed or skipped row as well. The override is taken back first, so
// that the program's folder does not name a folder already destroyed.
void TestSignature::cleanup()
{
    runtime::ProgramFolder::setOverride(QString());
    m_folder.reset();
}

// The rule behind the expected bytes: the base file, a CR LF if it has text without a final line
// break, the quotation, and one more CR LF. So "XY" and "\r\nCDE\r\n \r\n" give "XY\r\n" +
// "\r\nCDE\r\n \r\n" + "\r\n", the same result as with the base "XY\r\n".
void TestSignature::update_data()
{
    QTest::addColumn<QByteArray>("baseFile");
    QTest::addColumn<QByteArray>("quote");
    QTest::addColumn<bool>("liveExists");
    QTest::addColumn<QByteArray>("signedFile");

    QTest::addRow("worked example") << QByteArray("XY\r\n") << QByteArray("\r\nCDE\r\n \r\n") << true
                                    << QByteArray("XY\r\n\r\nCDE\r\n \r\n\r\n");
    QTest::addRow("last quotation of a file ending in a line break")
        << QByteArray("XY\r\n") << QByteArray("\r\nFG\r\n") << true << QByteArray("XY\r\n\r\nFG\r\n\r\n");
    // The quotation ends without a line break, so the closing CR LF is the one that ends its line:
    // "FG\r\n" here, against "FG\r\n\r\n" in the row above.
    QTest::addRow("last quotation of a file with no final line break")
        << QByteArray("XY\r\n") << QByteArray("\r\nFG") << true << QByteArray("XY\r\n\r\nFG\r\n");
    QTest::addRow("base file without a final line break")
        << QByteArray("XY") << QByteArray("\r\nCDE\r\n \r\n") << true << QByteArray("XY\r\n\r\nCDE\r\n \r\n\r\n");
    // An empty base file has no unfinished line, so no break is added for it. The signed file
    // begins with the quotation's own break.
    QTest::addRow("empty base file") << QByteArray() << QByteArray("\r\nCDE\r\n") << true
                                     << QByteArray("\r\nCDE\r\n\r\n");
    // Bytes go through unchanged, even those that form no valid UTF-8. The literals are split
    // after \x93 because a hex escape takes every hex digit that follows, and the c, a and f of
    // "caf" are hex digits.
    QTest::addRow("8-bit bytes that are not UTF-8") << QByteArray("Z\xe9\r\n")
                                                    << QByteArray("\r\n\x93"
                                                                  "caf\xe9\x94 \xff\xfe\x80\r\n \r\n")
                                                    << true
                                                    << QByteArray("Z\xe9\r\n\r\n\x93"
                                                                  "caf\xe9\x94 \xff\xfe\x80\r\n \r\n\r\n");
    // A signing creates a live file that is not there. The warning about a missing one belongs to
    // checkAndRestore(), which creates nothing.
    QTest::addRow("live file missing") << QByteArray("XY\r\n") << QByteArray("\r\nCDE\r\n \r\n") << false
                                       << QByteArray("XY\r\n\r\nCDE\r\n \r\n\r\n");
}

void TestSignature::update()
{
    QFETCH(QByteArray, baseFile);
    QFETCH(QByteArray, quote);
    QFETCH(bool, liveExists);
    QFETCH(QByteArray, signedFile);
    m_folder->write(QStringLiteral("sigbase.txt"), baseFile);
    // The old contents are longer than every expected result. A write that failed to shorten the
    // file would leave their tail behind the new bytes and fail the comparison.
    if (liveExists)
        m_folder->write(QStringLiteral("sig.txt"), "a much longer live file than any of the new ones\r\n");

    // The braces fill SignatureSettings in the order enable, base path, live path. A bare byte
    // array is passed here, so the closing line break is part of the argument.
    SignatureFiles::update({1, m_base, m_live}, quote + crLf, inUse());

    QCOMPARE(live(), signedFile);
    QCOMPARE(TestFolder::read(m_base), baseFile);
    // Proves that the signing left no temporary file, since entries() lists names that begin with
    // a dot.
    QCOMPARE(entries(m_folder->path()), (QStringList{QStringLiteral("sig.txt"), QStringLiteral("sigbase.txt")}));
}

void TestSignature::twoRunsLeaveTheLastQuotation()
{
    // Every signing starts from the base file, not from the live file. If the live file were
    // extended instead, "First run" would still stand before "Second run".
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    SignatureFiles::update({1, m_base, m_live}, "\r\nFirst run\r\n \r\n" + crLf, inUse());
    SignatureFiles::update({1, m_base, m_live}, "\r\nSecond run\r\n" + crLf, inUse());
    QCOMPARE(live(), base + "\r\nSecond run\r\n\r\n");
}

void TestSignature::untickedTouchesNothing()
{
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    // The base file is missing: reading it would fail.
    SignatureFiles::update({0, m_base, m_live}, quoteText + crLf, inUse());
    // With signing off, a live file that does not exist is not created either.
    SignatureFiles::update({0, m_base, path("absent.txt")}, quoteText + crLf, inUse());
    QCOMPARE(live(), signedBefore);
    QCOMPARE(entries(m_folder->path()), QStringList{QStringLiteral("sig.txt")});
}

void TestSignature::relativePathsResolveInTheProgramFolder()
{
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    // The last signing below writes into this folder. Its path "mail/../mail/sig.txt" leads
    // through the folder twice, so the folder must exist.
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("mail")));
    // The working folder is elsewhere: only the program's folder counts.
    TestFolder elsewhere;
    // A decoy under the same name. If a path were taken from the working folder, "wrong base"
    // would turn up in the live file, or a new sig.txt would turn up in this folder.
    elsewhere.write(QStringLiteral("sigbase.txt"), "wrong base");
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));

    // The results are kept and compared further down, once the working folder is set back. A
    // failing QCOMPARE returns at once and would otherwise leave the test program in a folder that
    // is about to be deleted.
    const SignatureCheck checked =
        SignatureFiles::checkAndRestore({1, QStringLiteral("sigbase.txt"), QStringLiteral("sig.txt")}, true, inUse());
    // Enable is 0 and the run counts as begun enabled, so this OK restores: sig.txt loses its old
    // quotation and holds the bytes of the base file.
    const SignatureCheck restored =
        SignatureFiles::checkAndRestore({0, QStringLiteral("sigbase.txt"), QStringLiteral("sig.txt")}, true, inUse());
    const QByteArray plain = live();
    SignatureFiles::update({1, QStringLiteral("sigbase.txt"), QStringLiteral("mail/../mail/sig.txt")}, quoteText + crLf,
                           inUse());

    QVERIFY(QDir::setCurrent(working));
    QCOMPARE(checked.warnings, QStringList());
    QVERIFY(restored.restored);
    QCOMPARE(plain, base);
    QCOMPARE(TestFolder::read(path("mail/sig.txt")), base + quoteText + "\r\n");
    QCOMPARE(entries(elsewhere.path()), QStringList{QStringLiteral("sigbase.txt")});
}

// Linux users type "~/" for their home folder, in both path boxes.
void TestSignature::homePathsResolveInTheHomeFolder()
{
    TestFolder home;
    home.write(QStringLiteral("sigbase.txt"), base);
    home.write(QStringLiteral("sig.txt"), signedBefore);
    const QByteArray oldHome = qgetenv("HOME");
    // Set before HOME changes, so the old value comes back even when a check below returns early.
    const auto restore = qScopeGuard([&] { qputenv("HOME", oldHome); });
    qputenv("HOME", QFile::encodeName(home.path()));
    const SignatureSettings fromHome{1, QStringLiteral("~/sigbase.txt"), QStringLiteral("~/sig.txt")};

    QCOMPARE(SignatureFiles::checkAndRestore(fromHome, true, inUse()).warnings, QStringList());
    SignatureFiles::update(fromHome, quoteText + crLf, inUse());
    QCOMPARE(TestFolder::read(home.filePath(QStringLiteral("sig.txt"))), base + quoteText + "\r\n");
    const SignatureCheck restored =
        SignatureFiles::checkAndRestore({0, fromHome.basePath, fromHome.livePath}, true, inUse());
    QVERIFY(restored.restored);
    QCOMPARE(TestFolder::read(home.filePath(QStringLiteral("sig.txt"))), base);
    // No folder "~" appeared in the program's folder.
    QCOMPARE(entries(m_folder->path()), QStringList());
}

// "~/" is the home folder in the path boxes, and every other relative name is
// the program folder's. Nothing else about "~" is special.
void TestSignature::storedPaths_data()
{
    // Both folders get new names in each row, so the expected paths carry the marks {program} and
    // {home}, which storedPaths() fills in.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("file"); // under {program}, {home}

    QTest::addRow("~/file") << QStringLiteral("~/mail/sig.txt") << QStringLiteral("{home}/mail/sig.txt");
    QTest::addRow("~/ alone") << QStringLiteral("~/") << QStringLiteral("{home}");
    QTest::addRow("~ alone is a name") << QStringLiteral("~") << QStringLiteral("{program}/~");
    QTest::addRow("~user/ is a name") << QStringLiteral("~jo/sig.txt") << QStringLiteral("{program}/~jo/sig.txt");
    QTest::addRow("~ inside a path") << QStringLiteral("mail/~/sig.txt") << QStringLiteral("{program}/mail/~/sig.txt");
    QTest::addRow("relative") << QStringLiteral("sig.txt") << QStringLiteral("{program}/sig.txt");
    QTest::addRow("absolute") << QStringLiteral("/etc/sig.txt") << QStringLiteral("/etc/sig.txt");
    // On Linux a backslash and a colon are ordinary characters in a name. The whole text is one
    // relative name, so it lands in the program's folder.
    QTest::addRow("Windows path: a name")
        << QStringLiteral("C:\\Mail\\sig.txt") << QStringLiteral("{program}/C:\\Mail\\sig.txt");
}

void TestSignature::storedPaths()
{
    QFETCH(QString, text);
    QFETCH(QString, file);

    TestFolder home;
    const QByteArray oldHome = qgetenv("HOME");
    const auto restore = qScopeGuard([&] { qputenv("HOME", oldHome); });
    qputenv("HOME", QFile::encodeName(home.path()));
    file.replace(QLatin1String("{home}"), home.path()).replace(QLatin1String("{program}"), m_folder->path());
    // Both sides are tidied first, because "~/" may resolve to the home folder with a slash at its
    // end, and that difference is no error.
    QCOMPARE(QDir::cleanPath(SignaturePaths::resolve(text)), QDir::cleanPath(file));
}

void TestSignature::checks_data()
{
    QTest::addColumn<int>("enable");
    // Whether signing was on when the run began. It is a separate argument because the restore
    // depends on the start of the run, while the box may have changed since.
    QTest::addColumn<bool>("enabledAtStart");
    QTest::addColumn<bool>("baseFound");
    QTest::addColumn<bool>("liveFound");
    QTest::addColumn<QStringList>("warnings");
    // The value of the box after the OK. It becomes 0 when a warning was given and otherwise stays
    // as it was passed in.
    QTest::addColumn<int>("enableAfter");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<QString>("savedAs");

    const QStringList none;
    const QString on = QStringLiteral("1");
    const QString off = QStringLiteral("0");
    // Ticked: the checks, whatever the run began with; nothing is copied.
    for (const bool enabledAtStart : {true, false}) {
        const char *begun = enabledAtStart ? "begun enabled" : "begun disabled";
        QTest::addRow("ticked, %s, both found", begun)
            << 1 << enabledAtStart << true << true << none << 1 << false << on;
        QTest::addRow("ticked, %s, base missing", begun)
            << 1 << enabledAtStart << false << true << QStringList{baseMissing} << 0 << false << off;
        QTest::addRow("ticked, %s, live missing", begun)
            << 1 << enabledAtStart << true << false << QStringList{liveMissing} << 0 << false << off;
        // Both files are looked for even when the first is missing, so the user gets both warnings
        // from a single OK.
        QTest::addRow("ticked, %s, both missing", begun)
            << 1 << enabledAtStart << false << false << (QStringList{baseMissing, liveMissing}) << 0 << false << off;
    }
    // Any value other than 0 counts as ticked. It comes back unchanged when both files are found,
    // so 2 stays 2, and it drops to 0 like a 1 when one is missing.
    QTest::addRow("ticked with another value, both found")
        << 2 << false << true << true << none << 2 << false << QStringLiteral("2");
    QTest::addRow("ticked with another value, live missing")
        << 2 << true << true << false << QStringList{liveMissing} << 0 << false << off;

    // Unticked: the restore, only in a run begun enabled and with both found.
    QTest::addRow("unticked, begun enabled, both found") << 0 << true << true << true << none << 0 << true << off;
    // A missing file gives no warning when the box is unticked. The restore is passed over in
    // silence.
    QTest::addRow("unticked, begun enabled, base missing") << 0 << true << false << true << none << 0 << false << off;
    QTest::addRow("unticked, begun enabled, live missing") << 0 << true << true << false << none << 0 << false << off;
    QTest::addRow("unticked, begun enabled, both missing") << 0 << true << false << false << none << 0 << false << off;
    // Both files are there and still nothing is copied. What decides is that the run did not begin
    // with signing on.
    QTest::addRow("unticked, begun disabled, both found") << 0 << false << true << true << none << 0 << false << off;
    QTest::addRow("unticked, begun disabled, base missing") << 0 << false << false << true << none << 0 << false << off;
    QTest::addRow("unticked, begun disabled, live missing") << 0 << false << true << false << none << 0 << false << off;
    QTest::addRow("unticked, begun disabled, both missing")
        << 0 << false << false << false << none << 0 << false << off;
}

void TestSignature::checks()
{
    QFETCH(int, enable);
    QFETCH(bool, enabledAtStart);
    QFETCH(bool, baseFound);
    QFETCH(bool, liveFound);
    QFETCH(QStringList, warnings);
    QFETCH(int, enableAfter);
    QFETCH(bool, restored);
    QFETCH(QString, savedAs);
    if (baseFound)
        m_folder->write(QStringLiteral("sigbase.txt"), base);
    if (liveFound)
        m_folder->write(QStringLiteral("sig.txt"), signedBefore);

    // A single call, so the returned values and the state of the disk compared below belong to the
    // same OK.
    const SignatureCheck check = SignatureFiles::checkAndRestore({enable, m_base, m_live}, enabledAtStart, inUse());

    QCOMPARE(check.warnings, warnings);
    QCOMPARE(check.enable, enableAfter);
    QCOMPARE(check.restored, restored);
    // The setting is stored as text, so the number is also compared in that form.
    QCOMPARE(QString::number(check.enable), savedAs);
    // A missing file is never created, and the base file is only read.
    QCOMPARE(QFileInfo::exists(m_live), liveFound);
    QCOMPARE(QFileInfo::exists(m_base), baseFound);
    // A restored live file is the base file byte for byte. In every other row the old signed text
    // has to be untouched.
    if (liveFound)
        QCOMPARE(live(), restored ? base : signedBefore);
    if (baseFound)
        QCOMPARE(TestFolder::read(m_base), base);
}

void TestSignature::laterOksInTheRun()
{
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);

    // Begun enabled, left ticked, base file missing: the box is unticked
    // and nothing is copied in that OK.
    SignatureCheck check = SignatureFiles::checkAndRestore({1, m_base, m_live}, true, inUse());
    QCOMPARE(check.warnings, QStringList{baseMissing});
    QCOMPARE(check.enable, 0);
    QVERIFY(!check.restored);
    QCOMPARE(live(), signedBefore);

    // A later OK with the box still unticked and the base file there now.
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    // The box value returned by the first OK is passed on, as the dialog would keep it. The
    // argument for the start of the run stays true, since it describes the run and not the last
    // OK.
    check = SignatureFiles::checkAndRestore({check.enable, m_base, m_live}, true, inUse());
    QVERIFY(check.restored);
    QCOMPARE(live(), base);

    // Each later unticked OK copies it again.
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    check = SignatureFiles::checkAndRestore({0, m_base, m_live}, true, inUse());
    QVERIFY(check.restored);
    QCOMPARE(live(), base);

    // Begun disabled: ticked and confirmed, then unticked and confirmed.
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    // Ticking the box in the middle of a run does not make it a run begun enabled, so the later
    // untick restores nothing and the old quotation stays.
    QCOMPARE(SignatureFiles::checkAndRestore({1, m_base, m_live}, false, inUse()).warnings, QStringList());
    QVERIFY(!SignatureFiles::checkAndRestore({0, m_base, m_live}, false, inUse()).restored);
    QCOMPARE(live(), signedBefore);
}

void TestSignature::restoreUsesThePathsAsTheyStandNow()
{
    // The paths loaded at start-up, and the ones the user typed since.
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    const QString newBase = m_folder->write(QStringLiteral("newbase.txt"), "New Name\r\n");
    const QString newLive = m_folder->write(QStringLiteral("newsig.txt"), "New Name\r\n\r\nOld\r\n\r\n");

    // The paths passed in are the ones used. newsig.txt gets the new base, while sig.txt, the live
    // file under its former name, keeps its quotation.
    QVERIFY(SignatureFiles::checkAndRestore({0, newBase, newLive}, true, inUse()).restored);
    QCOMPARE(TestFolder::read(newLive), QByteArray("New Name\r\n"));
    QCOMPARE(live(), signedBefore);
}

void TestSignature::wildcardPaths()
{
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    // Read as patterns, this text and the next would match sigbase.txt and sig.txt, which exist.
    // Both warnings are expected, so neither text may be expanded.
    const QString baseText = path("sigb*.txt");
    const QString liveText = path("s?g.txt");

    // The lookup takes the names as the writes do: no file is named so.
    QCOMPARE(SignatureFiles::checkAndRestore({1, baseText, liveText}, true, inUse()).warnings,
             (QStringList{baseMissing, liveMissing}));
    QCOMPARE(SignatureFiles::checkAndRestore({1, m_base, liveText}, true, inUse()).warnings, QStringList{liveMissing});
    // Switching off a run begun enabled finds nothing to restore, and fails
    // nowhere.
    QVERIFY(!SignatureFiles::checkAndRestore({0, baseText, m_live}, true, inUse()).restored);
    QCOMPARE(live(), signedBefore);

    // A file whose name holds the wildcards is found and written as named.
    const QString literalLive = m_folder->write(QStringLiteral("s?g.txt"), signedBefore);
    QCOMPARE(SignatureFiles::checkAndRestore({1, m_base, literalLive}, true, inUse()).warnings, QStringList());
    QVERIFY(SignatureFiles::checkAndRestore({0, m_base, literalLive}, true, inUse()).restored);
    SignatureFiles::update({1, m_base, literalLive}, quoteText + crLf, inUse());
    QCOMPARE(TestFolder::read(literalLive), base + quoteText + "\r\n");
    QCOMPARE(live(), signedBefore);
}

void TestSignature::baseGoneAfterTheCheck()
{
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    // The check finds both files, then the base file disappears before the signing. An earlier
    // good check is therefore no proof for update(), which has to report the failed open itself.
    QCOMPARE(SignatureFiles::checkAndRestore({1, m_base, m_live}, true, inUse()).warnings, QStringList());
    QVERIFY(QFile::remove(m_base));

    const QString message = failureOf([this] {
        SignatureFiles::update({1, m_base, m_live}, quoteText + crLf, inUse());
    });
    QVERIFY2(message.startsWith(QStringLiteral("Cannot open file ") + m_base), qPrintable(message));
    QCOMPARE(live(), signedBefore);
    // The failed signing leaves no temporary file behind.
    QCOMPARE(entries(m_folder->path()), QStringList{QStringLiteral("sig.txt")});
}

void TestSignature::samePathsAreRefused_data()
{
    // The rows name one file in different ways: by equal text, by relative and absolute path,
    // through "..", and through a link on either side. A comparison of the two texts would catch
    // the first of them and no other.
    QTest::addColumn<QString>("baseText");
    QTest::addColumn<QString>("liveText");

    QTest::addRow("the same text") << QStringLiteral("sigbase.txt") << QStringLiteral("sigbase.txt");
    QTest::addRow("relative and absolute") << QStringLiteral("sigbase.txt") << QStringLiteral("%1/sigbase.txt");
    QTest::addRow("a detour through a folder")
        << QStringLiteral("sigbase.txt") << QStringLiteral("mail/../sigbase.txt");
    QTest::addRow("the live file a link to the base file")
        << QStringLiteral("sigbase.txt") << QStringLiteral("link.txt");
    QTest::addRow("the base file a link to the live file")
        << QStringLiteral("link.txt") << QStringLiteral("sigbase.txt");
}

void TestSignature::samePathsAreRefused()
{
    QFETCH(QString, baseText);
    QFETCH(QString, liveText);
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("mail")));
    // The target is relative, so it counts from the folder the link lies in and names sigbase.txt
    // beside it.
    QVERIFY(QFile::link(QStringLiteral("sigbase.txt"), path("link.txt")));
    liveText.replace(QLatin1String("%1"), m_folder->path());

    const QString message = failureOf([&] {
        SignatureFiles::update({1, baseText, liveText}, quoteText + crLf, inUse());
    });
    QVERIFY2(message.startsWith(QStringLiteral("Cannot sign file ")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("same file as the base signature file")), qPrintable(message));
    QCOMPARE(TestFolder::read(m_base), base);

    // Restoring a file onto itself leaves it as it is.
    const SignatureCheck check = SignatureFiles::checkAndRestore({0, baseText, liveText}, true, inUse());
    // Signing one file as both base and live is an error, because it would add a quotation to the
    // base file. Restoring it would change nothing, so that passes without a warning and reports
    // no restore.
    QVERIFY(!check.restored);
    QCOMPARE(check.warnings, QStringList());
    QCOMPARE(TestFolder::read(m_base), base);
    // The link is still a link. Had the restore put a regular file under its name, the two names
    // would have become separate files.
    QVERIFY(QFileInfo(path("link.txt")).isSymLink());
}

void TestSignature::linkAsTheLiveFile()
{
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("mail")));
    const QString target = m_folder->write(QStringLiteral("mail/signature"), signedBefore);
    // Rights that a newly created file would hardly have by chance, so the comparison after the
    // signing shows that they were carried over.
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QFile::Permissions permissions = QFileInfo(target).permissions();
    QVERIFY(QFile::link(QStringLiteral("mail/signature"), m_live));

    // The write goes to the file the link names. Replacing the link itself would leave
    // mail/signature with its old text and sig.txt a regular file, and the checks below look at
    // both.
    SignatureFiles::update({1, m_base, m_live}, quoteText + crLf, inUse());
    QVERIFY(QFileInfo(m_live).isSymLink());
    QCOMPARE(QFileInfo(m_live).symLinkTarget(), target);
    QCOMPARE(TestFolder::read(target), base + quoteText + "\r\n");
    QCOMPARE(QFileInfo(target).permissions(), permissions);

    QVERIFY(SignatureFiles::checkAndRestore({0, m_base, m_live}, true, inUse()).restored);
    QVERIFY(QFileInfo(m_live).isSymLink());
    QCOMPARE(TestFolder::read(target), base);
    // The target lies in another folder than the link, so that folder too is checked for
    // leftovers.
    QCOMPARE(entries(path("mail")), QStringList{QStringLiteral("signature")});
}

void TestSignature::noSpaceLeft()
{
    // A base file larger than the child may write.
    const QByteArray largeBase = QByteArray(64 * 1024, 'b') + "\r\n";
    // 64 KiB and a line break, sixteen times the 4096 bytes the child may write. The write fails
    // part of the way through, which is where a half-written live file could come from.
    m_folder->write(QStringLiteral("sigbase.txt"), largeBase);
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);

    // Run in a child because the size limit holds for a whole process and would otherwise hit the
    // tests that follow.
    const ChildOutcome outcome = runInChild([this] {
        limitFileSize(4096);
        SignatureFiles::update({1, m_base, m_live}, quoteText + crLf, inUse());
    });

    QVERIFY2(outcome.ended, qPrintable(outcome.failure));
    // A child whose work threw has still ended, but it has not finished. The message of the
    // exception comes back in outcome.failure.
    QVERIFY(!outcome.finished);
    QCOMPARE(outcome.failure, QStringLiteral("Cannot write file ") + m_live + QStringLiteral(": ") + reason(EFBIG));
    QCOMPARE(live(), signedBefore);
    QCOMPARE(entries(m_folder->path()), (QStringList{QStringLiteral("sig.txt"), QStringLiteral("sigbase.txt")}));
}

void TestSignature::longLiveFileNames_data()
{
    // A file name may be 255 bytes long on the usual Linux file systems. A temporary name sets a
    // dot before the live name and ".tellomir-" after it, 11 bytes in all, so a name of 250 bytes
    // kept whole would give 261 even without the ending.
    QTest::addColumn<int>("length");
    for (const int length : {200, 239, 250, 255})
        QTest::addRow("%d bytes", length) << length;
}

// The temporary file's name must fit the system's limit on a name, however
// long the live file's own name is.
void TestSignature::longLiveFileNames()
{
    QFETCH(int, length);
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    // The four bytes of ".txt" are part of the length: for 200 the name is 196 letters and the
    // extension.
    const QString name = QString(length - 4, u'n') + QStringLiteral(".txt");
    const QString livePath = m_folder->write(name, signedBefore);
    SignatureFiles::update({1, m_base, livePath}, quoteText + crLf, inUse());
    QCOMPARE(TestFolder::read(livePath), base + quoteText + "\r\n");
    QVERIFY(SignatureFiles::checkAndRestore({0, m_base, livePath}, true, inUse()).restored);
    QCOMPARE(TestFolder::read(livePath), base);
    // No temporary file is left, whatever shortened name it may have had.
    QCOMPARE(entries(m_folder->path()), (QStringList{name, QStringLiteral("sigbase.txt")}));
}

// Another writer holds the lock past the wait: the signing gives up with a
// clear message and leaves the live file as it was.
void TestSignature::lockHeldByAnotherWriter()
{
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    const QString lockFile = runtime::WriteLock::lockFile();
    // No earlier signing need have made the settings folder, so the test makes it before it
    // creates the lock.
    QVERIFY(QDir().mkpath(QFileInfo(lockFile).path()));
    const int held = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(held >= 0);
    // Closing the descriptor also gives up the lock, so a check that returns early does not leave
    // later tests waiting.
    const auto release = qScopeGuard([held] { ::close(held); });
    // A flock() lock belongs to the opened file and not to the process. The child opens the lock
    // file for itself and so has to wait, although it was started by the process that holds the
    // lock.
    QCOMPARE(::flock(held, LOCK_EX), 0);

    // Signing and restoring both write the live file, so both must ask for the lock and give the
    // same message.
    for (const bool update : {true, false}) {
        const ChildOutcome outcome = runInChild([&] {
            // In milliseconds: 300 appears in the message as "0.3 seconds". It is set in the
            // child, so the test program keeps its own limit for the signing at the end.
            runtime::WriteLock::setWaitLimit(300);
            if (update)
                SignatureFiles::update({1, m_base, m_live}, quoteText + crLf, inUse());
            else
                SignatureFiles::checkAndRestore({0, m_base, m_live}, true, inUse());
        });
        QVERIFY2(outcome.ended, qPrintable(outcome.failure));
        QCOMPARE(outcome.failure, QStringLiteral("Cannot write file %1: another run of Tellomir has held the lock file "
                                                 "%2 for 0.3 seconds; try again once it has finished")
                                      .arg(m_live, lockFile));
        QCOMPARE(live(), signedBefore);
    }
    // Once it is let go, the next writer has it at once.
    QCOMPARE(::flock(held, LOCK_UN), 0);
    SignatureFiles::update({1, m_base, m_live}, quoteText + crLf, inUse());
    QCOMPARE(live(), base + quoteText + "\r\n");
}

void TestSignature::lockThatIsNoFile_data()
{
    // Chooses what is put in the place of the lock file. The second column holds the words for it
    // in the message.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("what");
    QTest::addRow("a FIFO") << QStringLiteral("fifo") << QStringLiteral("a FIFO");
    QTest::addRow("a folder") << QStringLiteral("folder") << QStringLiteral("a folder");
}

// A lock file that is no regular file is refused at once, naming it and
// what it is; nothing is signed. A FIFO is never waited for.
void TestSignature::lockThatIsNoFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, what);
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    const QString lockFile = runtime::WriteLock::lockFile();
    QVERIFY(QDir().mkpath(QFileInfo(lockFile).path()));
    // Earlier tests leave a regular lock file here, and neither mkfifo() nor mkdir() can take a
    // name in use.
    QFile::remove(lockFile);
    // Tries both ways of removing it, and the one that does not suit the kind just fails. Left in
    // place, the FIFO or folder would make every later signing in the test program fail.
    const auto remove = qScopeGuard([&lockFile] {
        QDir().rmdir(lockFile);
        QFile::remove(lockFile);
    });
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(lockFile).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkdir(lockFile));
    for (const bool update : {true, false}) {
        const ChildOutcome outcome = runInChild(
            [&] {
                if (update)
                    SignatureFiles::update({1, m_base, m_live}, quoteText + crLf, inUse());
                else
                    SignatureFiles::checkAndRestore({0, m_base, m_live}, true, inUse());
            },
            1000);
        // Opening a FIFO that nobody has open at the other side can block without end, and a child
        // stuck there would not have ended. The message alone could not show the difference.
        QVERIFY2(outcome.ended, qPrintable(outcome.failure));
        QCOMPARE(outcome.failure,
                 QStringLiteral("Cannot write file %1: the lock file %2 is %3, not a regular file; remove it")
                     .arg(m_live, lockFile, what));
        QCOMPARE(live(), signedBefore);
    }
}

void TestSignature::memoryDoesNotFollowTheBaseFile_data()
{
    // A live file with a single name is replaced by a new file. One with a second hard link is
    // rewritten where it is, so that both names keep showing the same text. The two ways copy
    // differently, so each gets a row.
    QTest::addColumn<bool>("inPlace");
    QTest::addRow("replaced") << false;
    QTest::addRow("rewritten in place") << true;
}

// A base file of 64 MiB goes across in pieces: the peak memory grows by a
// few of them, not by the whole file.
void TestSignature::memoryDoesNotFollowTheBaseFile()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer keeps freed memory aside, so the peak follows every piece read");
#endif
    QFETCH(bool, inPlace);
    {
        QFile large(m_base);
        // Setting the size without writing leaves a hole, so the 64 MiB take almost no disk space
        // and read as zeros.
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.resize(qint64(64) << 20));
    }
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    if (inPlace) {
        // The second name sends the signing down the way that rewrites in place.
        QCOMPARE(::link(QFile::encodeName(m_live).constData(), QFile::encodeName(path("alias.txt")).constData()), 0);
    }
    // The peak of a process does not go down again. Measured in the test program itself, a peak
    // reached by an earlier test could hide the growth looked for here.
    const ChildOutcome outcome = runInChild([&] {
        rusage before;
        ::getrusage(RUSAGE_SELF, &before);
        SignatureFiles::update({1, m_base, m_live}, quoteText + crLf, inUse());
        rusage after;
        ::getrusage(RUSAGE_SELF, &after);
        const long growthKiB = after.ru_maxrss - before.ru_maxrss;
        // ru_maxrss counts KiB on Linux, so the limit is 16 MiB. Reading the base file whole would
        // add at least 65536 KiB, four times as much.
        if (growthKiB > 16 * 1024)
            throw runtime::Failure(QStringLiteral("the peak memory grew by %1 KiB").arg(growthKiB));
    });
    QVERIFY2(outcome.finished, qPrintable(outcome.failure));
    // The base's last line, all zeros, gets its line break.
    QCOMPARE(QFileInfo(m_live).size(), (qint64(64) << 20) + 2 + quoteText.size() + 2);
}

namespace {

// What a folder holds, links not followed: each regular file with its
// bytes, each link with its target, each other thing by its kind.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    // A map sorts by name, so the keys of two snapshots can be compared directly, whatever order
    // the folder gives them in.
    QMap<QString, QByteArray> contents;
    // The iterator does not go through links to folders, so what lies behind the link "d" is
    // listed under its own path and not a second time.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString name = QDir(root).relativeFilePath(file);
        struct stat info;
        if (::lstat(QFile::encodeName(file).constData(), &info) != 0)
            continue;
        // The kind is settled before anything is read: opening a FIFO to read it would block the
        // test program.
        if (S_ISLNK(info.st_mode))
            contents[name] = "link to " + QFile::encodeName(QFile::symLinkTarget(file));
        else if (S_ISREG(info.st_mode))
            contents[name] = TestFolder::read(file);
        else
            contents[name] = S_ISDIR(info.st_mode) ? "folder" : "special";
    }
    return contents;
}

// Stores the target just as given and does not look at it, so dangling and looping links can be
// made too. A relative target counts from the folder of the link.
bool makeLink(const QString &target, const QString &link)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

// What the tests compare to see whether a file was kept, replaced or changed in its rights. With
// all fields 0 it stands for a file that could not be reached, and faults() takes an inode of 0 in
// that sense.
struct Attributes
{
    unsigned owner = 0;
    unsigned group = 0;
    // The permission bits with set-user-ID, set-group-ID and sticky, without the bits for the kind
    // of file.
    unsigned mode = 0;
    // Tells the two ways of writing apart: the number stays when the file is rewritten in place
    // and differs when a new file takes its name.
    quint64 inode = 0;
};

// Follows links, so for a live file that is a link the result describes the file at its end.
Attributes attributesOf(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return Attributes();
    return Attributes{unsigned(info.st_uid), unsigned(info.st_gid), unsigned(info.st_mode & 07777),
                      quint64(info.st_ino)};
}

} // namespace

// Every case gives two rows, one that signs and one that restores, as the outcomes often differ.
// An empty error means that the call must return normally, and an empty list of writes means that
// no file in the test folder may change.
void TestSignature::faults_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("update");
    QTest::addColumn<QString>("baseText");
    QTest::addColumn<QString>("liveText");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QString>("error");

    // %L the live path, %B the base path, %Q the quote file, %U the user's
    // own quote file, %P the program's file, %W the program's window folder,
    // %N its notification folder, %S the settings file, all as the messages
    // name them.
    struct Case
    {
        // faults() picks the set-up by this text, partly by its beginning or end, so renaming a
        // case here without the branch there would run the row with no set-up at all.
        const char *kind;
        const char *base;
        const char *live;
        // Names relative to the test folder. They are the files that must hold the new text
        // afterwards, which for a link is its target and for hard links is both names.
        QStringList updateWrites;
        const char *updateError;
        QStringList restoreWrites;
        const char *restoreError;
    };
    const QString sig = QStringLiteral("sig.txt");
    // Expected for signing only. The restore finds no regular live file in these cases and passes
    // over them without a message.
    const char *notRegular = "Cannot write file %L: it is not a regular file";
    // The restore stays silent where it finds no live file to restore or where base and live are
    // one file. It does fail on a file the program keeps for itself, and on a live file that it
    // finds but cannot write.
    const Case cases[] = {
        {"link through a linked folder and ..",
         "sigbase.txt",
         "sig.txt",
         {QStringLiteral("elsewhere/base.txt")},
         "",
         {QStringLiteral("elsewhere/base.txt")},
         ""},
        {"link through a linked folder and .. to the base file",
         "elsewhere/base.txt",
         "sig.txt",
         {},
         "Cannot sign file %L: it is the same file as the base signature file %B; make the live file a copy of the "
         "base file under a name of its own, and name it in Setup as the signature file",
         {},
         ""},
        {"dangling link", "sigbase.txt", "sig.txt", {QStringLiteral("mail/new.txt")}, "", {}, ""},
        {"dangling link into a missing folder",
         "sigbase.txt",
         "sig.txt",
         {},
         "Cannot write file %L: No such file or directory",
         {},
         ""},
        {"looping links",
         "sigbase.txt",
         "sig.txt",
         {},
         "Cannot write file %L: Too many levels of symbolic links",
         {},
         ""},
        {"hard links",
         "sigbase.txt",
         "sig.txt",
         {sig, QStringLiteral("mail/alias.txt")},
         "",
         {sig, QStringLiteral("mail/alias.txt")},
         ""},
        {"FIFO", "sigbase.txt", "sig.txt", {}, notRegular, {}, ""},
        {"device node", "sigbase.txt", "sig.txt", {}, notRegular, {}, ""},
        {"folder", "sigbase.txt", "sig.txt", {}, notRegular, {}, ""},
        {"the quote file",
         "sigbase.txt",
         "quotes.txt",
         {},
         "Cannot sign file %L: it is the quote file %Q",
         {},
         "Cannot restore file %L: it is the quote file %Q"},
        {"a link to the quote file",
         "sigbase.txt",
         "sig.txt",
         {},
         "Cannot sign file %L: it is the quote file %Q",
         {},
         "Cannot restore file %L: it is the quote file %Q"},
        {"the user's own quote file",
         "sigbase.txt",
         "%U",
         {},
         "Cannot sign file %L: it is the quote file %U",
         {},
         "Cannot restore file %L: it is the quote file %U"},
        {"the user's own quote file, not made yet",
         "sigbase.txt",
         "%U",
         {},
         "Cannot sign file %L: it is the quote file %U",
         {},
         ""},
        {"the program's window library",
         "sigbase.txt",
         "window/tellomir-window.so",
         {},
         "Cannot sign file %L: it is the program's own folder %W",
         {},
         "Cannot restore file %L: it is the program's own folder %W"},
        {"the program's notification library",
         "sigbase.txt",
         "notify/tellomir-notify.so",
         {},
         "Cannot sign file %L: it is the program's own folder %N",
         {},
         "Cannot restore file %L: it is the program's own folder %N"},
        {"a link into the program's window folder",
         "sigbase.txt",
         "sig.txt",
         {},
         "Cannot sign file %L: it is the program's own folder %W",
         {},
         "Cannot restore file %L: it is the program's own folder %W"},
        {"a hard link to the program's window library",
         "sigbase.txt",
         "mail/sig.txt",
         {},
         "Cannot sign file %L: it is the program's own folder %W",
         {},
         "Cannot restore file %L: it is the program's own folder %W"},
        {"a name with an escaped NUL",
         "sigbase.txt",
         "sig.txt\\0.txt",
         {},
         "Cannot write file %L: its name holds a NUL character",
         {},
         ""},
        {"the program's file",
         "sigbase.txt",
         "sig.txt",
         {},
         "Cannot sign file %L: it is the program's own file %P",
         {},
         "Cannot restore file %L: it is the program's own file %P"},
        {"the settings file",
         "sigbase.txt",
         "%S",
         {},
         "Cannot sign file %L: it is the settings file %S",
         {},
         "Cannot restore file %L: it is the settings file %S"},
        {"read-only folder, writable file",
         "sigbase.txt",
         "mail/sig.txt",
         {QStringLiteral("mail/sig.txt")},
         "",
         {QStringLiteral("mail/sig.txt")},
         ""},
        {"read-only folder and file",
         "sigbase.txt",
         "mail/sig.txt",
         {},
         "Cannot write file %L: Permission denied",
         {},
         "Cannot write file %L: Permission denied"},
        {"another user's writable file in the user's folder",
         "sigbase.txt",
         "mail/sig.txt",
         {QStringLiteral("mail/sig.txt")},
         "",
         {QStringLiteral("mail/sig.txt")},
         ""},
        {"file size limit",
         "sigbase.txt",
         "sig.txt",
         {},
         "Cannot write file %L: File too large",
         {},
         "Cannot write file %L: File too large"},
        {"file size limit, hard links",
         "sigbase.txt",
         "sig.txt",
         {},
         "Cannot write file %L: File too large",
         {},
         "Cannot write file %L: File too large"},
        {"a user's file written by root", "sigbase.txt", "sig.txt", {sig}, "", {sig}, ""},
        {"a read-only file the program may write", "sigbase.txt", "sig.txt", {sig}, "", {sig}, ""},
    };
    // One table entry, two rows under the same kind, told apart by the word in front and by the
    // column "update".
    for (const Case &c : cases) {
        QTest::addRow("update, %s", c.kind)
            << QString::fromLatin1(c.kind) << true << QString::fromLatin1(c.base) << QString::fromLatin1(c.live)
            << c.updateWrites << QString::fromLatin1(c.updateError);
        QTest::addRow("restore, %s", c.kind)
            << QString::fromLatin1(c.kind) << false << QString::fromLatin1(c.base) << QString::fromLatin1(c.live)
            << c.restoreWrites << QString::fromLatin1(c.restoreError);
    }
}

void TestSignature::faults()
{
    QFETCH(QString, kind);
    QFETCH(bool, update);
    QFETCH(QString, baseText);
    QFETCH(QString, liveText);
    QFETCH(QStringList, written);
    QFETCH(QString, error);
    // Some set-ups need root, to give files to another user or to write what the mode forbids.
    // Without it those rows are skipped.
    const bool asRoot = ::geteuid() == 0;
    // Larger than the size limit below, so that no write of it fits.
    const QByteArray largeBase = base + QByteArray(2000, 'x') + "\r\n";
    const QString root = m_folder->path();
    const QString settingsFile = runtime::SettingsStore::location();
    const QString userQuotes = UsualQuoteFile::userPath();
    // A file left by an earlier row would make "not made yet" untrue and could change which quote
    // file the program takes.
    QFile::remove(userQuotes);
    // The lock beside the settings, as a run of the user's left it: the
    // rows that drop root's privileges may not make it in root's folder.
    QVERIFY(QDir().mkpath(QFileInfo(runtime::WriteLock::lockFile()).path()));
    TestFolder::writeFile(runtime::WriteLock::lockFile(), QByteArray());
    QVERIFY(
        QFile::setPermissions(runtime::WriteLock::lockFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    m_folder->write(QStringLiteral("sigbase.txt"), largeBase);
    m_folder->write(QStringLiteral("quotes.txt"), "A quotation\r\n \r\nAnother\r\n");
    m_folder->write(QStringLiteral("base.txt"), "the file the link names as text\r\n");
    QVERIFY(QDir(root).mkpath(QStringLiteral("elsewhere/sub")));
    QVERIFY(QDir(root).mkpath(QStringLiteral("mail")));
    m_folder->write(QStringLiteral("elsewhere/base.txt"), "the file the kernel reaches\r\n");
    // Used by the links to "d/../base.txt". The kernel follows d to elsewhere/sub, goes up to
    // elsewhere and reaches elsewhere/base.txt. Tidying the text first would strike out "d/.." and
    // arrive at base.txt in the test folder, whose text differs so that the mistake shows.
    QVERIFY(makeLink(QStringLiteral("elsewhere/sub"), path("d")));
    // The program's window library, as it lies in the program's folder.
    QVERIFY(QDir(root).mkpath(QStringLiteral("window")));
    m_folder->write(QStringLiteral("window/tellomir-window.so"), "\x7f"
                                                                 "ELF the window library");
    QVERIFY(QDir(root).mkpath(QStringLiteral("notify")));
    m_folder->write(QStringLiteral("notify/tellomir-notify.so"), "\x7f"
                                                                 "ELF the notification library");
    const auto everyoneReads = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                               | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    // A child that gives up root's privileges still has to pass through the test folder, so
    // everyone gets the right to read and enter it.
    QVERIFY(QFile::setPermissions(root, everyoneReads));

    // Both are settled by the branches below and take effect in the child alone. A size limit of 0
    // means that none is set.
    bool asUser = false;
    long sizeLimit = 0;
    if (kind.startsWith(QLatin1String("link through"))) {
        QVERIFY(makeLink(QStringLiteral("d/../base.txt"), m_live));
    } else if (kind == QLatin1String("dangling link")) {
        // The folder "mail" exists, so the signing can create the file the link names. This is the
        // one row in which a new name may appear in the folder.
        QVERIFY(makeLink(QStringLiteral("mail/new.txt"), m_live));
    } else if (kind == QLatin1String("dangling link into a missing folder")) {
        // No folder "nowhere" exists, so the target cannot be created, and the system's own reason
        // ends the message.
        QVERIFY(makeLink(QStringLiteral("nowhere/new.txt"), m_live));
    } else if (kind == QLatin1String("looping links")) {
        // The two links name each other, so following either of them does not end and the system
        // reports too many levels.
        QVERIFY(makeLink(QStringLiteral("loop"), m_live));
        QVERIFY(makeLink(QStringLiteral("sig.txt"), path("loop")));
    } else if (kind.startsWith(QLatin1String("hard links")) || kind == QLatin1String("file size limit, hard links")) {
        m_folder->write(QStringLiteral("sig.txt"), signedBefore);
        // Two names for one file. Putting a new file under one of them would leave the old text
        // under the other, so the signing has to rewrite the file itself and both names are
        // expected to change.
        QCOMPARE(::link(QFile::encodeName(m_live).constData(), QFile::encodeName(path("mail/alias.txt")).constData()),
                 0);
        // This branch serves two kinds, and the limit applies to the one named after it. There the
        // failure must come before the old bytes are touched, since no second file holds them.
        sizeLimit = kind.startsWith(QLatin1String("file size")) ? 1024 : 0;
    } else if (kind == QLatin1String("FIFO")) {
        QCOMPARE(::mkfifo(QFile::encodeName(m_live).constData(), 0600), 0);
    } else if (kind == QLatin1String("device node")) {
        // Only root may make one; a user's live file may still lead to one.
        if (::mknod(QFile::encodeName(m_live).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QVERIFY(makeLink(QStringLiteral("/dev/null"), m_live));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(root).mkdir(QStringLiteral("sig.txt")));
    } else if (kind == QLatin1String("a link to the quote file")) {
        QVERIFY(makeLink(QStringLiteral("quotes.txt"), m_live));
    } else if (kind == QLatin1String("the user's own quote file")) {
        QVERIFY(QDir().mkpath(QFileInfo(userQuotes).path()));
        TestFolder::writeFile(userQuotes, "The user's\r\n \r\nquotations\r\n");
        liveText = userQuotes;
    } else if (kind == QLatin1String("the user's own quote file, not made yet")) {
        // Signed, it would be the quote file of every later pick.
        QVERIFY(QDir().mkpath(QFileInfo(userQuotes).path()));
        // The folder is made but not the file, so the signing has to know it by its path. There is
        // nothing on the disk yet to compare it with.
        liveText = userQuotes;
    } else if (kind == QLatin1String("a link into the program's window folder")) {
        QVERIFY(makeLink(QStringLiteral("window/tellomir-window.so"), m_live));
    } else if (kind == QLatin1String("a hard link to the program's window library")) {
        // Another name outside the window folder for a file inside it. Its path gives no hint of
        // that, so the refusal has to rest on the file and not on the text.
        QCOMPARE(::link(QFile::encodeName(path("window/tellomir-window.so")).constData(),
                        QFile::encodeName(path("mail/sig.txt")).constData()),
                 0);
    } else if (kind == QLatin1String("a name with an escaped NUL")) {
        // As the settings file gives it back for "sig.txt\0.txt": the
        // check would look at sig.txt, the write at another name.
        m_folder->write(QStringLiteral("sig.txt"), signedBefore);
        liveText = QStringLiteral("sig.txt") + QChar(u'\0') + QStringLiteral(".txt");
    } else if (kind == QLatin1String("the program's file")) {
        // The program here is the test program itself. A write that got through would damage it,
        // which is why its bytes and inode are compared further down.
        QVERIFY(makeLink(QCoreApplication::applicationFilePath(), m_live));
    } else if (kind == QLatin1String("the settings file")) {
        QVERIFY(QDir().mkpath(QFileInfo(settingsFile).path()));
        TestFolder::writeFile(settingsFile, "[Default]\nSigQuotes=1\n");
        liveText = settingsFile;
    } else if (kind.startsWith(QLatin1String("read-only folder"))) {
        const QString liveFile = m_folder->write(QStringLiteral("mail/sig.txt"), signedBefore);
        // With a read-only folder no new file can be made beside the live one. If the user owns
        // the live file it can still be rewritten in place. Otherwise it is read-only for everyone
        // and the signing has to fail.
        if (kind.endsWith(QLatin1String("writable file")))
            QCOMPARE(::chown(QFile::encodeName(liveFile).constData(), unprivilegedUser(), gid_t(-1)), 0);
        else
            QVERIFY(QFile::setPermissions(liveFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // Takes the owner's right to write from the folder. Root is not bound by such bits, so the
        // child must run as an ordinary user for the row to mean anything.
        QVERIFY(QFile::setPermissions(path("mail"), everyoneReads & ~QFile::WriteOwner));
        asUser = true;
    } else if (kind == QLatin1String("another user's writable file in the user's folder")) {
        // A new file would be the user's: the old one is rewritten instead,
        // and stays the other user's.
        if (!asRoot)
            QSKIP("only root can make a file that another user owns");
        const QString liveFile = m_folder->write(QStringLiteral("mail/sig.txt"), signedBefore);
        QCOMPARE(::chmod(QFile::encodeName(liveFile).constData(), 0666), 0);
        QCOMPARE(::chown(QFile::encodeName(path("mail")).constData(), unprivilegedUser(), gid_t(-1)), 0);
        asUser = true;
    } else if (kind == QLatin1String("file size limit")) {
        m_folder->write(QStringLiteral("sig.txt"), signedBefore);
        // The base file has 27 + 2000 + 2 = 2029 bytes, so no complete signature fits within 1024.
        sizeLimit = 1024;
    } else if (kind == QLatin1String("a user's file written by root")) {
        if (!asRoot)
            QSKIP("only root can write a file another user owns");
        m_folder->write(QStringLiteral("sig.txt"), signedBefore);
        // A file that root creates belongs to root at first. Owner, group and mode 640 are
        // compared afterwards, so a replacement has to be handed back to the user.
        QCOMPARE(::chown(QFile::encodeName(m_live).constData(), 65534, 65534), 0);
        QCOMPARE(::chmod(QFile::encodeName(m_live).constData(), 0640), 0);
    } else if (kind == QLatin1String("a read-only file the program may write")) {
        if (!asRoot)
            QSKIP("only root may write a read-only file");
        m_folder->write(QStringLiteral("sig.txt"), signedBefore);
        // Root can write the file in spite of its mode. The mode must come out as 444 again and
        // not be widened by the writing.
        QCOMPARE(::chmod(QFile::encodeName(m_live).constData(), 0444), 0);
    }
    const QString basePath = path(qPrintable(baseText));
    // The rows marked %U and %S have had liveText replaced by a full path above. The others are
    // names in the test folder.
    const QString livePath = liveText.startsWith(QLatin1Char('/')) ? liveText : m_folder->filePath(liveText);
    // Taken after the set-up and before the child runs. The inode stays 0 where the live path
    // leads to nothing, as with the dangling link, and the comparison of attributes at the end is
    // then left out.
    const Attributes attributesBefore = attributesOf(livePath);
    const Attributes programBefore = attributesOf(QCoreApplication::applicationFilePath());
    const QByteArray programBytes = TestFolder::read(QCoreApplication::applicationFilePath());
    const QByteArray settingsBefore = TestFolder::read(settingsFile);
    // Also taken after the set-up, so that a difference from the later snapshot can come from the
    // child alone.
    const QMap<QString, QByteArray> before = snapshot(root);

    const ChildOutcome outcome = runInChild(
        [&] {
            // Neither step can be counted on to be undone in the same process, so both happen
            // inside the child, before the call under test.
            if (asUser)
                dropRootPrivileges();
            if (sizeLimit)
                limitFileSize(sizeLimit);
            if (update)
                SignatureFiles::update({1, basePath, livePath}, quoteText + crLf, inUse());
            else
                SignatureFiles::checkAndRestore({0, basePath, livePath}, true, inUse());
        },
        5000);
    // Taken before anything is tidied up, so that it shows the folder just as the child left it.
    const QMap<QString, QByteArray> after = snapshot(root);
    // Gives back the right to write, without which an ordinary user could not delete the folder's
    // contents in cleanup().
    QFile::setPermissions(path("mail"), everyoneReads);
    const QByteArray settingsAfter = TestFolder::read(settingsFile);
    // This file and the user's quote file are read and removed before the first check. A failing
    // check returns at once and would leave them to be found by later rows.
    QFile::remove(settingsFile);
    const QByteArray userQuotesAfter = TestFolder::read(userQuotes);
    QFile::remove(userQuotes);

    QVERIFY2(outcome.ended, qPrintable(outcome.failure));
    QString expectedError = error;
    // %P is filled in from /proc/self/exe because the message names the file the system runs,
    // which may differ from the path the test was started by.
    expectedError.replace(QLatin1String("%L"), livePath)
        .replace(QLatin1String("%B"), basePath)
        .replace(QLatin1String("%Q"), path("quotes.txt"))
        .replace(QLatin1String("%P"), QFile::symLinkTarget(QStringLiteral("/proc/self/exe")))
        .replace(QLatin1String("%W"), path("window"))
        .replace(QLatin1String("%N"), path("notify"))
        .replace(QLatin1String("%S"), settingsFile)
        .replace(QLatin1String("%U"), userQuotes);
    QCOMPARE(outcome.failure, expectedError);
    QCOMPARE(outcome.finished, error.isEmpty());

    // What is written where; every other file keeps its bytes, and no file
    // comes or goes but a new live file.
    const QByteArray expected = update ? largeBase + quoteText + "\r\n" : largeBase;
    // Starts from the state before and changes the files named in the row. A dangling link thereby
    // adds a name, and every other file has to match its old bytes.
    QMap<QString, QByteArray> expectedAfter = before;
    for (const QString &name : written)
        expectedAfter[name] = expected;
    // The names are compared first, so a leftover temporary file or a vanished file fails here.
    QCOMPARE(after.keys(), expectedAfter.keys());
    for (auto it = expectedAfter.cbegin(); it != expectedAfter.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    QCOMPARE(TestFolder::read(QCoreApplication::applicationFilePath()), programBytes);
    // The same bytes under another inode would mean that the program had been replaced by a copy.
    QCOMPARE(attributesOf(QCoreApplication::applicationFilePath()).inode, programBefore.inode);
    QCOMPARE(settingsAfter, settingsBefore);
    if (kind == QLatin1String("the user's own quote file"))
        QCOMPARE(userQuotesAfter, QByteArray("The user's\r\n \r\nquotations\r\n"));

    // A file kept in place keeps its number; a replaced one its owner,
    // group and mode.
    if (!written.isEmpty() && attributesBefore.inode != 0) {
        const Attributes now = attributesOf(livePath);
        QCOMPARE(now.owner, attributesBefore.owner);
        QCOMPARE(now.group, attributesBefore.group);
        QCOMPARE(QString::number(now.mode, 8), QString::number(attributesBefore.mode, 8));
        // More than one written name means hard links, and the rows run as a user leave no way to
        // replace the file with one of the same owner or in the same folder. In both cases the
        // file must have been rewritten in place.
        if (written.size() > 1 || asUser)
            QCOMPARE(now.inode, attributesBefore.inode);
    }
}

namespace {

// A sign in a forked child that the test can stop, signal and wait for.
class Signer
{
public:
    // Forks and runs work in the child. A runtime::Failure is sent to the parent through the pipe
    // and gives exit code 1, while work that returns gives 0. The child leaves through _exit(), so
    // it does not run the test framework's clean-up or print its buffered output a second time.
    explicit Signer(const std::function<void()> &work)
    {
        int channel[2];
        if (::pipe(channel) != 0)
            qFatal("pipe failed");
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(channel[0]);
            // The program's own actions, not the test framework's.
            for (int signal = 1; signal < SIGRTMIN; ++signal)
                std::signal(signal, SIG_DFL);
            // SIGQUIT normally writes a core file, and with the limit at 0 none appears in the
            // working folder.
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            int code = 0;
            try {
                work();
            } catch (const runtime::Failure &failure) {
                const QByteArray message = failure.message().toUtf8();
                // The result is taken and left unused: if the pipe fails, the exit code still
                // tells that the work failed.
                [[maybe_unused]] const ssize_t n = ::write(channel[1], message.constData(), size_t(message.size()));
                code = 1;
            }
            ::_exit(code);
        }
        ::close(channel[1]);
        // The parent has closed its own writing end first. While it was open, the read in wait()
        // would not see the end of the pipe, even after the child had gone.
        m_channel = channel[0];
    }
    ~Signer()
    {
        // Reached with a living child when a check in the test returned early. SIGKILL also ends a
        // stopped child. The test for a positive pid matters, since kill() with -1 would signal
        // every process the user may signal.
        if (m_pid > 0 && !m_waited) {
            ::kill(m_pid, SIGKILL);
            wait();
        }
        ::close(m_channel);
    }
    // Not copied, because two objects would both wait for the child and close the same descriptor.
    Signer(const Signer &) = delete;
    Signer &operator=(const Signer &) = delete;

    pid_t pid() const { return m_pid; }
    // The child's wait status; its failure's message, if any, in message().
    int wait()
    {
        // Reads until the child closes its end, and collects the status after that. In the other
        // order, a child with more text than the pipe holds would block in its write while the
        // parent waited for it to exit.
        char buffer[512];
        for (ssize_t n; (n = ::read(m_channel, buffer, sizeof buffer)) > 0;)
            m_message.append(buffer, n);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_waited = true;
        return status;
    }
    // Empty until wait() has run, because wait() is what reads the pipe.
    QString message() const { return QString::fromUtf8(m_message); }

private:
    pid_t m_pid = -1;
    int m_channel = -1;
    // Set once the status is collected. The system may then give the pid to another process, so
    // the destructor must not signal it any more.
    bool m_waited = false;
    QByteArray m_message;
};

// Polls what until it holds, for at most 20 seconds.
template <typename Condition>
bool waitFor(Condition &&what)
{
    // The condition is tried before the clock is looked at, so one that already holds returns at
    // once. The pause is 0.2 ms, short enough to catch a child in the middle of a copy.
    QElapsedTimer clock;
    clock.start();
    while (!what()) {
        if (clock.elapsed() > 20000)
            return false;
        const timespec pause{0, 200 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    return true;
}

// Follows links, and gives -1 when the file cannot be reached, which no real size equals.
qint64 sizeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? qint64(info.st_size) : -1;
}

// How far the process has read the file at path, -1 while it has not
// opened it.
qint64 readOffset(pid_t pid, const QString &path)
{
    // Each entry in this folder is a link to what the process has open under that number. The
    // link's text is compared with the path, so the path must be the one the system reports, with
    // no links in it.
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString &fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(fds + QLatin1Char('/') + fd) != path)
            continue;
        QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(pid).arg(fd));
        if (!info.open(QIODevice::ReadOnly))
            continue;
        // The first line reads "pos:", a tab and the offset. For "pos:\t4096" the four leading
        // characters are cut and the rest, trimmed, gives 4096.
        const QByteArray first = info.readLine();
        if (first.startsWith("pos:"))
            return first.mid(4).trimmed().toLongLong();
    }
    return -1;
}

// Whether the file holds NUL bytes only, then tail.
bool zerosThen(const QString &path, qint64 zeros, const QByteArray &tail)
{
    // The size is compared first, so a file that is too long or too short fails without being
    // read.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() != zeros + tail.size())
        return false;
    // Compared in pieces of 1 MiB, so a file of 128 MiB is not held in memory as a whole.
    const QByteArray none(1 << 20, '\0');
    for (qint64 done = 0; done < zeros;) {
        const QByteArray piece = file.read(qMin<qint64>(none.size(), zeros - done));
        // An empty piece means that the read failed or the file became shorter. Stopping there
        // also keeps the loop from turning forever.
        if (piece.isEmpty() || piece != none.left(piece.size()))
            return false;
        done += piece.size();
    }
    return file.readAll() == tail;
}

// Setting a size leaves a hole, so a base file of hundreds of MiB is made at once, takes almost no
// disk space and reads as zeros.
void makeSparse(const QString &path, qint64 size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));
}

} // namespace

namespace {

// The access list as getfacl shows it, numbers for names.
QByteArray accessList(const QString &path)
{
    QProcess getfacl;
    // The header would name the file, its owner and its group. Without it the text holds the
    // entries alone and can be compared before and after a signing.
    getfacl.start(QStringLiteral("getfacl"), {QStringLiteral("--omit-header"), QStringLiteral("--numeric"), path});
    if (!getfacl.waitForFinished() || getfacl.exitCode() != 0)
        return "(getfacl failed: " + getfacl.readAllStandardError() + ')';
    return getfacl.readAllStandardOutput();
}

bool setAccessList(const QStringList &arguments)
{
    QProcess setfacl;
    setfacl.start(QStringLiteral("setfacl"), arguments);
    // False as well when the tool cannot be started, so a test that needs the list stops at its
    // QVERIFY and does not go on without it.
    return setfacl.waitForFinished() && setfacl.exitCode() == 0;
}

QByteArray attribute(const QString &path, const char *name)
{
    char value[256];
    // Reads the attribute of the name itself and does not follow a link. Any error gives "(none)",
    // which differs from each value the tests store.
    const ssize_t n = ::lgetxattr(QFile::encodeName(path).constData(), name, value, sizeof value);
    return n < 0 ? QByteArray("(none)") : QByteArray(value, n);
}

bool setAttribute(const QString &path, const char *name, const QByteArray &value)
{
    // With flags of 0 the attribute is created or, if it is there already, replaced.
    return ::lsetxattr(QFile::encodeName(path).constData(), name, value.constData(), size_t(value.size()), 0) == 0;
}

} // namespace

// What killed signs left beside the live file goes with the next sign that
// holds the lock, and nothing else does: not another file's temporary
// file, not a name of another form, not a folder or a link.
void TestSignature::staleTemporaryFiles()
{
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    // The form that is cleared away: a dot, the live file's name, ".tellomir-" and a short ending
    // of digits and small letters. Both a one-character and a seven-character ending have to go.
    const QStringList stale{QStringLiteral(".sig.txt.tellomir-0"), QStringLiteral(".sig.txt.tellomir-1z141z3")};
    // The near misses, which stay: another live file's name, capitals, something after the ending,
    // eight characters, no ending, no leading dot, a folder and a link. The order counts, as the
    // loop below creates the first six as plain files and the others are made separately.
    const QStringList kept{QStringLiteral(".other.txt.tellomir-abc12"),
                           QStringLiteral(".sig.txt.tellomir-ABC12"),
                           QStringLiteral(".sig.txt.tellomir-abc12.keep"),
                           QStringLiteral(".sig.txt.tellomir-12345678"),
                           QStringLiteral(".sig.txt.tellomir-"),
                           QStringLiteral("sig.txt.tellomir-abc12"),
                           QStringLiteral(".sig.txt.tellomir-dir1"),
                           QStringLiteral(".sig.txt.tellomir-lnk1"),
                           QStringLiteral("sig.txt"),
                           QStringLiteral("sigbase.txt")};
    for (const QString &name : stale + kept.mid(0, 6))
        m_folder->write(name, "left by a killed run");
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral(".sig.txt.tellomir-dir1")));
    QVERIFY(makeLink(QStringLiteral("sig.txt"), path(".sig.txt.tellomir-lnk1")));

    // While another run holds the lock, they may be its own: none goes.
    const QString lockFile = runtime::WriteLock::lockFile();
    QVERIFY(QDir().mkpath(QFileInfo(lockFile).path()));
    // An exclusive flock() does not need the file to be open for writing, so reading is enough
    // here.
    const int held = ::open(QFile::encodeName(lockFile).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX), 0);
    const ChildOutcome waiting = runInChild([this] {
        // A short wait, so that the child gives up soon. It is set in the child and does not reach
        // the signing further down.
        runtime::WriteLock::setWaitLimit(100);
        SignatureFiles::update({1, m_base, m_live}, quoteText + crLf, inUse());
    });
    ::close(held);
    QVERIFY(!waiting.finished);
    // All twelve names are still there. A run that did not get the lock cannot know whether a
    // temporary file is in use, so it must leave them alone.
    QCOMPARE(entries(m_folder->path()).size(), stale.size() + kept.size());

    // The lock is free now, so this signing clears the two stale names and writes the live file as
    // usual.
    SignatureFiles::update({1, m_base, m_live}, quoteText + crLf, inUse());
    QStringList expected = kept;
    expected.sort();
    QCOMPARE(entries(m_folder->path()), expected);
    QCOMPARE(live(), base + quoteText + crLf);
}

void TestSignature::locksOfOtherUsersAndFolders_data()
{
    QTest::addColumn<QString>("kind");
    // An empty text means that the user's signing must succeed. %L, %K and %F stand for the live
    // file, the lock file and its folder.
    QTest::addColumn<QString>("error");
    QTest::addRow("a lock that root made unreadable") << QStringLiteral("unreadable") << QString();
    QTest::addRow("a lock that root's sign made") << QStringLiteral("root's sign") << QString();
    QTest::addRow("a read-only settings folder, no lock yet")
        << QStringLiteral("read-only")
        << QStringLiteral("Cannot write file %L: cannot make the lock file %K in the folder %F: Permission denied");
    QTest::addRow("a settings folder that cannot be made")
        << QStringLiteral("no folder")
        << QStringLiteral("Cannot write file %L: cannot make the folder %F for the lock file: Permission denied");
}

// Root signing with the user's HOME (sudo -E) makes or leaves the lock in
// the user's folder: the user's own signs go on. A lock that cannot be
// made says why, naming the folder.
void TestSignature::locksOfOtherUsersAndFolders()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    const bool asRoot = ::geteuid() == 0;
    // The two kinds need a lock that belongs to root and a signing by someone else. The other two
    // rows also work for an ordinary user, whom the read-only folder stops just the same.
    if (!asRoot && (kind == QLatin1String("unreadable") || kind == QLatin1String("root's sign")))
        QSKIP("only root can make a lock of another user's");
    const QString lockFile = runtime::WriteLock::lockFile();
    const QString folder = QFileInfo(lockFile).path();
    const QString above = QFileInfo(folder).path();
    // Undoes whatever the row changed, from the outside in: first the folder above, then the
    // settings folder, and last the lock, which cannot be removed while its folder is read-only. A
    // call that does not apply, for instance because the folder was deleted, just fails.
    const auto restore = qScopeGuard([&] {
        const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                          | QFile::ReadOther | QFile::ExeOther;
        QFile::setPermissions(above, open);
        QFile::setPermissions(folder, open);
        [[maybe_unused]] const int owned = ::chown(QFile::encodeName(folder).constData(), ::geteuid(), ::getegid());
        QFile::remove(lockFile);
    });
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    // The child signs as the ordinary user, so the folder and both files have to be that user's.
    // Otherwise the row could fail over the files and not over the lock.
    for (const QString &file : {m_folder->path(), m_base, m_live})
        QCOMPARE(::chown(QFile::encodeName(file).constData(), unprivilegedUser(), gid_t(-1)), 0);
    QVERIFY(QFile::setPermissions(m_folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                        | QFile::ReadOther | QFile::ExeOther));
    QVERIFY(QDir().mkpath(folder));
    // Each row begins without a lock and makes the one it needs.
    QFile::remove(lockFile);
    QCOMPARE(::chown(QFile::encodeName(folder).constData(), unprivilegedUser(), gid_t(-1)), 0);
    if (kind == QLatin1String("unreadable")) {
        const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        // open() takes the umask off the mode it is given, while fchmod() sets exactly 600, which
        // shuts out everyone but root.
        QCOMPARE(::fchmod(fd, 0600), 0);
        ::close(fd);
    } else if (kind == QLatin1String("root's sign")) {
        // Root signs first in a child and makes the lock by the program's own way, not by the
        // test's, so its mode is the one a real run would leave.
        const ChildOutcome root = runInChild([&] {
            SignatureFiles::update({1, m_base, m_live}, quoteText + crLf, inUse());
        });
        QVERIFY2(root.finished, qPrintable(root.failure));
    } else if (kind == QLatin1String("read-only")) {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    } else if (kind == QLatin1String("no folder")) {
        QVERIFY(QDir(folder).removeRecursively());
        // The settings folder is gone and the one above it is read-only, so the signing cannot
        // make the folder and gets no further than that.
        QVERIFY(QFile::setPermissions(above, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    }

    const ChildOutcome outcome = runInChild([&] {
        dropRootPrivileges();
        SignatureFiles::update({1, m_base, m_live}, quoteText + crLf, inUse());
    });
    QVERIFY2(outcome.ended, qPrintable(outcome.failure));
    QString expected = error;
    expected.replace(QLatin1String("%L"), m_live)
        .replace(QLatin1String("%K"), lockFile)
        .replace(QLatin1String("%F"), folder);
    QCOMPARE(outcome.failure, expected);
    // A signing that cannot get its lock must not touch the live file.
    QCOMPARE(live(), error.isEmpty() ? base + quoteText + crLf : signedBefore);
    // Root's own signing has to leave a lock that others can open. In the row with root's lock of
    // mode 600 the user may not change that mode, so reaching 644 takes a new lock in its place,
    // which the owner of the folder can make.
    if (error.isEmpty())
        QCOMPARE(QString::number(attributesOf(lockFile).mode, 8), QStringLiteral("644"));
}

void TestSignature::accessRightsAreKept_data()
{
    QTest::addColumn<QString>("kind");
    // Whether a new file takes the live file's place. False means that the old file is rewritten
    // and keeps its inode.
    QTest::addColumn<bool>("replaced");
    QTest::addRow("an access list entry") << QStringLiteral("entry") << true;
    QTest::addRow("an extended attribute") << QStringLiteral("attribute") << true;
    QTest::addRow("both") << QStringLiteral("both") << true;
    // A new file in such a folder inherits an entry for user 65534 that the old live file did not
    // have. The signing must not let that entry through.
    QTest::addRow("a default access list on the folder only") << QStringLiteral("default") << true;
    // An ordinary user may not set an attribute in the "security" group, so a new file could not
    // carry it. Rewriting the old file in place is then the way to keep it.
    QTest::addRow("an attribute the user may not set") << QStringLiteral("security") << false;
}

// The signed live file grants what the old one granted, to the same users
// and groups, and keeps its attributes: the new file takes them all, or the
// old file is rewritten in place where it cannot.
void TestSignature::accessRightsAreKept()
{
    QFETCH(QString, kind);
    QFETCH(bool, replaced);
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("mail")));
    const QString mail = path("mail");
    const QString livePath = m_folder->write(QStringLiteral("mail/sig.txt"), signedBefore);
    QCOMPARE(::chmod(QFile::encodeName(livePath).constData(), 0640), 0);
    bool asUser = false;
    if (kind == QLatin1String("entry") || kind == QLatin1String("both")) {
        // Its mask is rw-, which the mode's group bits show; the group's
        // own entry stays r--.
        QVERIFY(setAccessList({QStringLiteral("-m"), QStringLiteral("u:65534:rw-"), livePath}));
    }
    if (kind == QLatin1String("attribute") || kind == QLatin1String("both"))
        QVERIFY(setAttribute(livePath, "user.origin", "written by hand"));
    // -d sets the default list of the folder, which applies to files made in it later. sig.txt
    // exists already and keeps its own list.
    if (kind == QLatin1String("default"))
        QVERIFY(setAccessList({QStringLiteral("-d"), QStringLiteral("-m"), QStringLiteral("u:65534:rwx"), mail}));
    if (kind == QLatin1String("security")) {
        if (::geteuid() != 0)
            QSKIP("only root can set a security attribute on a file of the user's");
        // Set while still root. Folder, live file and base file go to the ordinary user
        // afterwards, so that in the child the attribute is the one thing the user cannot
        // reproduce.
        QVERIFY(setAttribute(livePath, "security.tellomir", "label"));
        for (const QString &file : {m_folder->path(), mail, livePath, m_base})
            QCOMPARE(::chown(QFile::encodeName(file).constData(), unprivilegedUser(), unprivilegedUser()), 0);
        asUser = true;
    }
    // Read after every change of the set-up, so that it is the state the signing has to keep.
    const QByteArray listBefore = accessList(livePath);
    const Attributes before = attributesOf(livePath);

    const ChildOutcome outcome = runInChild([&] {
        if (asUser)
            dropRootPrivileges();
        SignatureFiles::update({1, m_base, livePath}, quoteText + crLf, inUse());
    });
    QVERIFY2(outcome.finished, qPrintable(outcome.failure));

    QCOMPARE(TestFolder::read(livePath), base + quoteText + crLf);
    QCOMPARE(accessList(livePath), listBefore);
    const Attributes after = attributesOf(livePath);
    QCOMPARE(QString::number(after.mode, 8), QString::number(before.mode, 8));
    // Checks the way taken as well as the result: a new inode in the rows that replace, the same
    // one in the row that cannot.
    QCOMPARE(after.inode != before.inode, replaced);
    if (kind == QLatin1String("attribute") || kind == QLatin1String("both"))
        QCOMPARE(attribute(livePath, "user.origin"), QByteArray("written by hand"));
    if (kind == QLatin1String("security"))
        QCOMPARE(attribute(livePath, "security.tellomir"), QByteArray("label"));
    QCOMPARE(entries(mail), QStringList{QStringLiteral("sig.txt")});
}

void TestSignature::signalsWaitForTheFinalCopy_data()
{
    QTest::addColumn<int>("signal");
    // Each of these ends a process by default, and Signer sets the default actions in the child,
    // so nothing but the signing code can put them off.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1})
        QTest::addRow("%s", strsignal(signal)) << signal;
}

// A file with two names is rewritten in place. A signal that comes while
// its bytes change waits until all of them are new, then ends the program
// as it would have: the file is never left part new, part old.
void TestSignature::signalsWaitForTheFinalCopy()
{
    QFETCH(int, signal);
    // 128 MiB, large enough for the signal to arrive while the file is still being rewritten.
    constexpr qint64 baseSize = qint64(128) << 20;
    makeSparse(m_base, baseSize);
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    // The second name forces the rewrite in place, the way in which a sudden end could leave old
    // and new bytes mixed.
    QCOMPARE(::link(QFile::encodeName(m_live).constData(), QFile::encodeName(path("alias.txt")).constData()), 0);

    Signer signer([this] { SignatureFiles::update({1, m_base, m_live}, quoteText + crLf, inUse()); });
    // The live file changes size once its rewrite begins.
    QVERIFY(waitFor([this] { return sizeOf(m_live) != signedBefore.size(); }));
    QCOMPARE(::kill(signer.pid(), signal), 0);
    const int status = signer.wait();

    // The child must have died of the signal and not have exited normally, which shows that the
    // signal was put off and not dropped.
    QVERIFY2(WIFSIGNALED(status), qPrintable(signer.message()));
    QCOMPARE(WTERMSIG(status), signal);
    // Read through the other name, which shows the same file. The zeros end in no line break, so a
    // CR LF stands between them and the quotation.
    QVERIFY(zerosThen(path("alias.txt"), baseSize, crLf + quoteText + crLf));
    QCOMPARE(entries(m_folder->path()),
             (QStringList{QStringLiteral("alias.txt"), QStringLiteral("sig.txt"), QStringLiteral("sigbase.txt")}));
}

void TestSignature::baseCutShortWhileSigning_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<bool>("update");
    QTest::addRow("replaced, update") << false << true;
    QTest::addRow("rewritten in place, update") << true << true;
    QTest::addRow("replaced, restore") << false << false;
    QTest::addRow("rewritten in place, restore") << true << false;
}

// The base file is cut short while it is read: the live file keeps its old
// contents, and the message blames the base file, not the live one.
void TestSignature::baseCutShortWhileSigning()
{
    QFETCH(bool, inPlace);
    QFETCH(bool, update);
    // 256 MiB, so that the child is still copying when it is stopped.
    constexpr qint64 baseSize = qint64(256) << 20;
    makeSparse(m_base, baseSize);
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    // With a second name the live file has to be rewritten where it is, so there the whole base
    // file must have been read before the first old byte is overwritten.
    if (inPlace)
        QCOMPARE(::link(QFile::encodeName(m_live).constData(), QFile::encodeName(path("alias.txt")).constData()), 0);

    Signer signer([&] {
        if (update)
            SignatureFiles::update({1, m_base, m_live}, quoteText + crLf, inUse());
        else
            SignatureFiles::checkAndRestore({0, m_base, m_live}, true, inUse());
    });
    // Stopped once it has begun to copy the base file, which is then cut.
    QVERIFY(waitFor([&] { return readOffset(signer.pid(), m_base) > 0; }));
    QCOMPARE(::kill(signer.pid(), SIGSTOP), 0);
    // Cut while the child stands still, so the file cannot be read to its end first. Once
    // continued, the child meets the end of the file far short of the size it began with.
    QCOMPARE(::truncate(QFile::encodeName(m_base).constData(), 4096), 0);
    QCOMPARE(::kill(signer.pid(), SIGCONT), 0);
    const int status = signer.wait();

    QVERIFY(WIFEXITED(status));
    // Exit code 1 is what Signer gives for a runtime::Failure, so the work failed in an orderly
    // way.
    QCOMPARE(WEXITSTATUS(status), 1);
    QCOMPARE(signer.message(), QStringLiteral("Cannot read file %1: it ended early").arg(m_base));
    QCOMPARE(live(), signedBefore);
    // The base file, the live file and, in place, its second name. One more would be a temporary
    // file left behind.
    QCOMPARE(entries(m_folder->path()).size(), inPlace ? 3 : 2);
}

// A settings file with a NUL byte is no text: the store reads it as nothing
// stored and says why, rather than read "signing is off" from it.
void TestSignature::settingsWithNulBytesAreUnreadable()
{
    const QString settingsFile = runtime::SettingsStore::location();
    QVERIFY(QDir().mkpath(QFileInfo(settingsFile).path()));
    // The length is given because a byte array made from a plain literal would stop at the NUL: 10
    // + 12 + 1 + 1 = 24 bytes.
    TestFolder::writeFile(settingsFile, QByteArray("[Default]\nSigQuotes=1\n\0\n", 24));
    const auto removeSettings = qScopeGuard([&settingsFile] { QFile::remove(settingsFile); });
    // Made after the file is written, so that the store finds these bytes when it reads the
    // settings.
    runtime::SettingsStore store;
    QCOMPARE(store.unreadableReason(), QStringLiteral("it holds NUL bytes, which no text file holds"));
    // The file does hold SigQuotes=1 before the NUL, yet the caller's default comes back: nothing
    // is taken from a file that is unreadable in part.
    QCOMPARE(store.get(QStringLiteral("SigQuotes"), QStringLiteral("default")), QStringLiteral("default"));
}

void TestSignature::programsOwnFilesAreRefused_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("name");
    QTest::addRow("the German catalogue") << QStringLiteral("translations") << QStringLiteral("tellomir_de.qm");
    QTest::addRow("the memory of recent picks") << QStringLiteral("state") << QStringLiteral("recent-picks");
    QTest::addRow("a cache entry") << QStringLiteral("cache") << QStringLiteral("entries/0123abcd");
}

// The catalogues, the memory and the cache are the program's: none is
// signed, and none is read as a base file.
void TestSignature::programsOwnFilesAreRefused()
{
    QFETCH(QString, which);
    QFETCH(QString, name);
    // In the test's own world: the program's folder is the test's.
    const QString folder = which == QLatin1String("translations") ? runtime::Translations::folder()
                           : which == QLatin1String("state")      ? runtime::stateFolder()
                                                                  : runtime::cacheFolder();
    // Checked before anything is written, because the guard below deletes this folder with all its
    // contents. It has to lie in the test folder or the home folder.
    QVERIFY(folder.startsWith(m_folder->path() + u'/') || folder.startsWith(QDir::homePath() + u'/'));
    const QString own = folder + u'/' + name;
    QVERIFY(QDir().mkpath(QFileInfo(own).path()));
    const QByteArray ownBytes("the program's own bytes\n");
    TestFolder::writeFile(own, ownBytes);
    const auto removeOwn = qScopeGuard([&folder] { QDir(folder).removeRecursively(); });
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    const Quote quote(quoteText, QuoteKind::QuoteFormat);

    // The same file is tried in three places: as the live file, as the base file of a signing and
    // as the base file of a restore. Each refusal names both the file and the folder it belongs
    // to.
    QCOMPARE(failureOf([&] {
                 SignatureFiles::update({1, m_base, own}, quote, inUse());
             }),
             QStringLiteral("Cannot sign file %1: it is the program's own folder %2").arg(own, folder));
    QCOMPARE(TestFolder::read(own), ownBytes);
    QCOMPARE(
        failureOf([&] {
            SignatureFiles::update({1, own, m_live}, quote, inUse());
        }),
        QStringLiteral("Cannot use %1 as the base signature file: it is the program's own folder %2").arg(own, folder));
    QCOMPARE(
        failureOf([&] {
            SignatureFiles::checkAndRestore({0, own, m_live}, true, inUse());
        }),
        QStringLiteral("Cannot use %1 as the base signature file: it is the program's own folder %2").arg(own, folder));
    // Two refused calls named this live file, and neither may have changed it.
    QCOMPARE(live(), signedBefore);
    // One not made yet is the program's too.
    const QString unmade = folder + QStringLiteral("/not-yet");
    // The file does not exist, so the refusal has to come from the folder it would lie in. The
    // check after it shows that the attempt did not create it.
    QVERIFY(failureOf([&] {
                SignatureFiles::update({1, m_base, unmade}, quote, inUse());
            }).contains(QLatin1String("the program's own folder")));
    QVERIFY(!QFileInfo::exists(unmade));
}

namespace {

// The first control in text other than tab and the line breaks, C0 or C1;
// -1 when it holds none.
int firstControl(const QString &text)
{
    // The controls meant here all lie below U+00A0, so looking at single UTF-16 units is enough.
    // Tab, line feed and carriage return are let through, since they belong to ordinary text.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F || (u >= 0x80 && u < 0xA0))
            return u;
    }
    return -1;
}

} // namespace

void TestSignature::noControlCodeFromAnyByte_data()
{
    // The row names tell which encoding is meant; a base file with CR LF and one with LF are tried
    // for each, as the two are signed in different forms.
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<QByteArray>("baseFile");
    // Windows-1252 leaves 0x81, 0x8D, 0x8F, 0x90 and 0x9D without a
    // character; ISO 8859-1 has controls at 0x80 to 0x9F.
    QTest::addRow("Windows-1252, CR LF base") << QByteArray() << QByteArray("Jo\r\n");
    QTest::addRow("Windows-1252, LF base") << QByteArray() << QByteArray("Jo\n");
    QTest::addRow("ISO 8859-1, CR LF base") << QByteArray("ISO-8859-1") << QByteArray("Jo\r\n");
    QTest::addRow("ISO 8859-1, LF base") << QByteArray("ISO-8859-1") << QByteArray("Jo\n");
}

// The live file, --signature and the window give one text for a quotation
// with any byte, and none gives a control.
void TestSignature::noControlCodeFromAnyByte()
{
    QFETCH(QByteArray, encoding);
    QFETCH(QByteArray, baseFile);
    m_folder->write(QStringLiteral("sigbase.txt"), baseFile);
    // Every byte value except the two line breaks, which would split the line under test: 254
    // signings per row.
    for (int byte = 0; byte < 256; ++byte) {
        if (byte == '\r' || byte == '\n')
            continue;
        // The byte stands between x and y, so it is neither at the start nor at the end of its
        // line. The array is built from a count and a character, which keeps a NUL as a real byte.
        Quote quote("\r\nx" + QByteArray(1, char(byte)) + "y\r\n \r\n", QuoteKind::QuoteFormat);
        quote.encoding = encoding;
        SignatureFiles::update({1, m_base, m_live}, quote, inUse());
        const QString shown = QuoteDisplay::text(quote);
        // The live file is decoded and its CR LF turned into LF, so that a base file of either
        // kind can be compared with the text of the window.
        const QString signedText =
            runtime::decodeForDisplay(live(), encoding).replace(QLatin1String("\r\n"), QLatin1String("\n"));
        const QString mail = QString::fromUtf8(MailText::signature(baseFile, quote));
        const QString at = QStringLiteral("byte 0x%1").arg(byte, 2, 16, QLatin1Char('0'));
        QVERIFY2(firstControl(shown) < 0, qPrintable(at));
        QVERIFY2(firstControl(signedText) < 0, qPrintable(at + QStringLiteral(": ") + signedText));
        QVERIFY2(firstControl(mail) < 0, qPrintable(at));
        // The quotation's line, as the window shows it.
        const QString line = shown.section(u'\n', 1, 1);
        // The quotation begins with a line break, so field 0 of the shown text is empty and field
        // 1 is the line with the tested byte.
        QVERIFY2(signedText.contains(u'\n' + line + u'\n'), qPrintable(at + QStringLiteral(": ") + signedText));
        // In the mail form the quotation's line is the last one. The line with a single blank that
        // ends it in the quote format is gone.
        QVERIFY2(mail.endsWith(u'\n' + line + u'\n'), qPrintable(at + QStringLiteral(": ") + mail));
    }
}

void TestSignature::oneEncodingOutsideTheCrLfForm_data()
{
    // A base file with plain LF gives a live file in UTF-8 with LF lines and without the quote
    // format's closing lines. A base file with CR LF keeps its bytes and the quotation's. The mail
    // text is in UTF-8 with LF in both cases.
    QTest::addColumn<QByteArray>("baseFile");
    QTest::addColumn<QByteArray>("quote");
    QTest::addColumn<QByteArray>("signedFile");
    QTest::addColumn<QByteArray>("mail");
    const QByteArray latin1Base("J\xf6rg Writer\nj\xf6rg@example.org\n");
    const QByteArray utf8Base("J\xc3\xb6rg Writer\nj\xc3\xb6rg@example.org\n");
    // The base's \xf6 becomes \xc3\xb6, while the quotation, already UTF-8, stays as it is. Joined
    // unconverted, the two would leave a file that is valid in neither encoding.
    QTest::addRow("Latin-1 base, UTF-8 quotation")
        << latin1Base << QByteArray("\r\nCaf\xc3\xa9\r\n \r\n") << utf8Base + "\nCaf\xc3\xa9\n"
        << utf8Base + "\nCaf\xc3\xa9\n";
    QTest::addRow("Latin-1 base, 8-bit quotation")
        << latin1Base << QByteArray("\r\nCaf\xe9\r\n \r\n") << utf8Base + "\nCaf\xc3\xa9\n"
        << utf8Base + "\nCaf\xc3\xa9\n";
    // Before the "-- " line, the mark would make it no separator.
    QTest::addRow("UTF-8 base with a byte order mark")
        << QByteArray("\xef\xbb\xbf-- \nJo\n") << QByteArray("\r\nQ\r\n \r\n") << QByteArray("-- \nJo\n\nQ\n")
        << QByteArray("-- \nJo\n\nQ\n");
    // The same kinds of bytes as in the rows above, but with CR LF: the live file keeps \xf6 and
    // \xe9 as they are, and only the mail text is converted.
    QTest::addRow("CR LF Latin-1 base, its bytes kept")
        << QByteArray("J\xf6rg\r\n") << QByteArray("\r\nCaf\xe9\r\n \r\n")
        << QByteArray("J\xf6rg\r\n\r\nCaf\xe9\r\n \r\n\r\n") << QByteArray("J\xc3\xb6rg\n\nCaf\xc3\xa9\n");
    // The mark at the start stays in the live file, whose bytes are kept, and is left out of the
    // mail text.
    QTest::addRow("CR LF base with a byte order mark, its bytes kept")
        << QByteArray("\xef\xbb\xbfJo\r\n") << QByteArray("\r\nQ\r\n \r\n")
        << QByteArray("\xef\xbb\xbfJo\r\n\r\nQ\r\n \r\n\r\n") << QByteArray("Jo\n\nQ\n");
}

void TestSignature::oneEncodingOutsideTheCrLfForm()
{
    QFETCH(QByteArray, baseFile);
    QFETCH(QByteArray, quote);
    QFETCH(QByteArray, signedFile);
    QFETCH(QByteArray, mail);
    m_folder->write(QStringLiteral("sigbase.txt"), baseFile);
    SignatureFiles::update({1, m_base, m_live}, Quote(quote, QuoteKind::QuoteFormat), inUse());
    QCOMPARE(live(), signedFile);
    // The conversion goes into the live file alone; the base file is read and not rewritten.
    QCOMPARE(TestFolder::read(m_base), baseFile);
    QCOMPARE(MailText::signature(baseFile, quote), mail);
}

void TestSignature::noSecondSeparator_data()
{
    QTest::addColumn<QByteArray>("baseFile");
    QTest::addColumn<QuoteKind::Kind>("kind");
    QTest::addColumn<QByteArray>("quote");
    QTest::addColumn<QByteArray>("signedFile");
    QTest::addColumn<QByteArray>("mail");
    // The middle line "-- " comes out as "--" even in the form that otherwise keeps every byte.
    QTest::addRow("quote format, CR LF base")
        << QByteArray("Jo\r\n") << QuoteKind::QuoteFormat << QByteArray("\r\nA\r\n-- \r\nB\r\n \r\n")
        << QByteArray("Jo\r\n\r\nA\r\n--\r\nB\r\n \r\n\r\n") << QByteArray("Jo\n\nA\n--\nB\n");
    // The separator in the base file is the user's own and stays whole, blank included. The same
    // line inside the quotation loses its blank, so one separator remains.
    QTest::addRow("collection, LF base with its own separator")
        << QByteArray("-- \nJo\n") << QuoteKind::Collection << QByteArray("A\n-- \nB")
        << QByteArray("-- \nJo\n\nA\n--\nB\n") << QByteArray("-- \nJo\n\nA\n--\nB\n");
    // The quotation's first line, and its last line without a line break, are caught too. "--
    // Luke" is no separator, as more text follows the blank, and stays unchanged.
    QTest::addRow("the quotation's first and last lines")
        << QByteArray("Jo\n") << QuoteKind::Collection << QByteArray("-- \n-- Luke\n-- ")
        << QByteArray("Jo\n\n--\n-- Luke\n--\n") << QByteArray("Jo\n\n--\n-- Luke\n--\n");
}

// A quotation's line of "-- " would be a second separator, where mail
// programs take the signature to begin: it keeps its dashes, not its blank.
void TestSignature::noSecondSeparator()
{
    QFETCH(QByteArray, baseFile);
    QFETCH(QuoteKind::Kind, kind);
    QFETCH(QByteArray, quote);
    QFETCH(QByteArray, signedFile);
    QFETCH(QByteArray, mail);
    m_folder->write(QStringLiteral("sigbase.txt"), baseFile);
    const Quote picked(quote, kind);
    SignatureFiles::update({1, m_base, m_live}, picked, inUse());
    QCOMPARE(live(), signedFile);
    QCOMPARE(MailText::signature(baseFile, picked), mail);
    // Without a base file, under the one "-- " line asked for.
    QCOMPARE(MailText::signatureQuotation(picked, MailText::Dashes::One), "-- \n" + mail.mid(mail.indexOf("\n\n") + 2));
}

void TestSignature::sharedOutputSendsMessagesToTheLog_data()
{
    QTest::addColumn<bool>("shared");
    QTest::addRow("standard error the pipe of standard output") << true;
    QTest::addRow("standard error a pipe of its own") << false;
}

// A program that reads a command's standard error with its output (Alpine)
// would put the messages into the mail: where the two are one, they go to
// the system log. The child listens on /dev/log in a mount namespace of
// its own.
void TestSignature::sharedOutputSendsMessagesToTheLog()
{
    QFETCH(bool, shared);
    const ChildOutcome outcome = runInChild([shared] {
        // Root can take a mount namespace directly. An ordinary user gets the right to one along
        // with a user namespace, where the system allows it, so that is the second try.
        if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            throw runtime::Failure(QStringLiteral("no mount namespace"));
        // Mounts are made private before anything is mounted. While they are shared, a mount over
        // /dev could spread to the system outside the child.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", "/dev", "tmpfs", 0, nullptr) != 0)
            throw runtime::Failure(QStringLiteral("no mount namespace"));
        // Does not block, so that the read further down returns at once in the row where nothing
        // is logged.
        const int listener = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, "/dev/log");
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            throw runtime::Failure(QStringLiteral("cannot listen on /dev/log"));
        int output[2];
        int error[2];
        // These do not block either: one of the two checks expects an empty pipe, and a plain read
        // would wait on it for good.
        if (::pipe2(output, O_NONBLOCK) != 0 || ::pipe2(error, O_NONBLOCK) != 0)
            throw runtime::Failure(QStringLiteral("no pipe"));
        ::dup2(output[1], 1);
        ::dup2(shared ? output[1] : error[1], 2);
        runtime::StandardError::setHook({});
        // Called after both descriptors are in place, since whether they are the same pipe is what
        // it has to find out, and before the message is written.
        runtime::StandardError::keepOutOfOutput();
        runtime::StandardError::writeMessage(QStringLiteral("No base signature file"));
        char bytes[512] = {};
        // One byte is held back from the size. The log text is copied into its own array before
        // the buffer is used again for the pipe.
        const ssize_t logged = ::recv(listener, bytes, sizeof bytes - 1, 0);
        const QByteArray log = logged > 0 ? QByteArray(bytes, logged) : QByteArray();
        const ssize_t printed = ::read(shared ? output[0] : error[0], bytes, sizeof bytes);
        const QByteArray text = printed > 0 ? QByteArray(bytes, printed) : QByteArray();
        // With one shared pipe the message must be in the log, marked with the program's name and
        // a process number, and the pipe must be empty. With a pipe of its own it is the reverse,
        // and the log stays empty.
        if (shared && (!log.contains("tellomir[") || !log.endsWith("]: No base signature file") || !text.isEmpty()))
            throw runtime::Failure(
                QStringLiteral("logged \"%1\", printed \"%2\"").arg(QString::fromUtf8(log), QString::fromUtf8(text)));
        if (!shared && (!log.isEmpty() || text != "tellomir: No base signature file\n"))
            throw runtime::Failure(
                QStringLiteral("logged \"%1\", printed \"%2\"").arg(QString::fromUtf8(log), QString::fromUtf8(text)));
    });
    // This text has to match the one thrown above exactly. It skips the test where the system
    // grants no namespace, and any other failure counts as one.
    if (outcome.failure == QLatin1String("no mount namespace"))
        QSKIP("needs a mount namespace of its own");
    QVERIFY2(outcome.finished, qPrintable(outcome.failure));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestSignature)
#include "tst_signature.moc"
