// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildProcess.h"
#include "TestFiles.h"

#include "runtime/Failure.h"
#include "runtime/ProgramFolder.h"
#include "signature/SignatureFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace {

const QString baseMissing = QStringLiteral(
    "Base sig file does not exist. Auto Signature Quotes will be disabled until you create this file and re-enable it.");
const QString liveMissing = QStringLiteral(
    "Signature file does not exist. Auto Signature Quotes will be disabled until you correctly re-enter the file "
    "name or create this file and re-enable it.");

const QByteArray base("Jo Writer\r\njo@example.org\r\n");
// A live file as an earlier run left it.
const QByteArray signedBefore = base + "\r\nAn old quotation\r\n \r\n\r\n";
const QByteArray quoteText("\r\nA quotation\r\n \r\n");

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
    try {
        work();
    } catch (const runtime::Failure &failure) {
        return failure.message();
    }
    return QStringLiteral("(no failure)");
}

} // namespace

class TestSignature : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void update_data();
    void update();
    void twoRunsLeaveTheLastQuotation();
    void untickedTouchesNothing();
    void relativePathsResolveInTheProgramFolder();
    void homePathsResolveInTheHomeFolder();

    void checks_data();
    void checks();
    void laterOksInTheRun();
    void restoreUsesThePathsAsTheyStandNow();
    void wildcardPaths();

    void baseGoneAfterTheCheck();
    void samePathsAreRefused_data();
    void samePathsAreRefused();
    void linkAsTheLiveFile();
    void readOnlyFolder_data();
    void readOnlyFolder();
    void noSpaceLeft();

private:
    std::unique_ptr<TestFolder> m_folder;
    QString m_base;
    QString m_live;

    QString path(const char *name) const { return m_folder->filePath(QString::fromLatin1(name)); }
    QByteArray live() const { return TestFolder::read(m_live); }
};

void TestSignature::init()
{
    m_folder = std::make_unique<TestFolder>();
    runtime::ProgramFolder::setOverride(m_folder->path());
    m_base = path("sigbase.txt");
    m_live = path("sig.txt");
}

void TestSignature::cleanup()
{
    runtime::ProgramFolder::setOverride(QString());
    m_folder.reset();
}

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
    QTest::addRow("last quotation of a file with no final line break")
        << QByteArray("XY\r\n") << QByteArray("\r\nFG") << true << QByteArray("XY\r\n\r\nFG\r\n");
    QTest::addRow("base file without a final line break")
        << QByteArray("XY") << QByteArray("\r\nCDE\r\n \r\n") << true << QByteArray("XY\r\nCDE\r\n \r\n\r\n");
    QTest::addRow("empty base file") << QByteArray() << QByteArray("\r\nCDE\r\n") << true
                                     << QByteArray("\r\nCDE\r\n\r\n");
    QTest::addRow("8-bit bytes that are not UTF-8")
        << QByteArray("Z\xe9\r\n") << QByteArray("\r\n\x93" "caf\xe9\x94 \xff\xfe\x80\r\n \r\n") << true
        << QByteArray("Z\xe9\r\n\r\n\x93" "caf\xe9\x94 \xff\xfe\x80\r\n \r\n\r\n");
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
    if (liveExists)
        m_folder->write(QStringLiteral("sig.txt"), "a much longer live file than any of the new ones\r\n");

    SignatureFiles::update({1, m_base, m_live}, quote);

    QCOMPARE(live(), signedFile);
    QCOMPARE(TestFolder::read(m_base), baseFile);
    QCOMPARE(entries(m_folder->path()), (QStringList{QStringLiteral("sig.txt"), QStringLiteral("sigbase.txt")}));
}

void TestSignature::twoRunsLeaveTheLastQuotation()
{
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    SignatureFiles::update({1, m_base, m_live}, "\r\nFirst run\r\n \r\n");
    SignatureFiles::update({1, m_base, m_live}, "\r\nSecond run\r\n");
    QCOMPARE(live(), base + "\r\nSecond run\r\n\r\n");
}

void TestSignature::untickedTouchesNothing()
{
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    // The base file is missing: reading it would fail.
    SignatureFiles::update({0, m_base, m_live}, quoteText);
    SignatureFiles::update({0, m_base, path("absent.txt")}, quoteText);
    QCOMPARE(live(), signedBefore);
    QCOMPARE(entries(m_folder->path()), QStringList{QStringLiteral("sig.txt")});
}

void TestSignature::relativePathsResolveInTheProgramFolder()
{
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("mail")));
    // The working folder is elsewhere: only the program's folder counts.
    TestFolder elsewhere;
    elsewhere.write(QStringLiteral("sigbase.txt"), "wrong base");
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));

    const SignatureCheck checked = SignatureFiles::checkAndRestore({1, QStringLiteral("sigbase.txt"), QStringLiteral("sig.txt")}, true);
    const SignatureCheck restored = SignatureFiles::checkAndRestore({0, QStringLiteral("sigbase.txt"), QStringLiteral("sig.txt")}, true);
    const QByteArray plain = live();
    SignatureFiles::update({1, QStringLiteral("sigbase.txt"), QStringLiteral("mail/../mail/sig.txt")}, quoteText);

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
    const auto restore = qScopeGuard([&] { qputenv("HOME", oldHome); });
    qputenv("HOME", QFile::encodeName(home.path()));
    const SignatureSettings fromHome{1, QStringLiteral("~/sigbase.txt"), QStringLiteral("~/sig.txt")};

    QCOMPARE(SignatureFiles::checkAndRestore(fromHome, true).warnings, QStringList());
    SignatureFiles::update(fromHome, quoteText);
    QCOMPARE(TestFolder::read(home.filePath(QStringLiteral("sig.txt"))), base + quoteText + "\r\n");
    const SignatureCheck restored = SignatureFiles::checkAndRestore({0, fromHome.basePath, fromHome.livePath}, true);
    QVERIFY(restored.restored);
    QCOMPARE(TestFolder::read(home.filePath(QStringLiteral("sig.txt"))), base);
    // No folder "~" appeared in the program's folder.
    QCOMPARE(entries(m_folder->path()), QStringList());
}

void TestSignature::checks_data()
{
    QTest::addColumn<int>("enable");
    QTest::addColumn<bool>("origvalue");
    QTest::addColumn<bool>("baseFound");
    QTest::addColumn<bool>("liveFound");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<int>("enableAfter");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<QString>("savedAs");

    const QStringList none;
    const QString on = QStringLiteral("1");
    const QString off = QStringLiteral("0");
    // Ticked: the checks, whatever the run began with; nothing is copied.
    for (const bool origvalue : {true, false}) {
        const char *begun = origvalue ? "begun enabled" : "begun disabled";
        QTest::addRow("ticked, %s, both found", begun) << 1 << origvalue << true << true << none << 1 << false << on;
        QTest::addRow("ticked, %s, base missing", begun)
            << 1 << origvalue << false << true << QStringList{baseMissing} << 0 << false << off;
        QTest::addRow("ticked, %s, live missing", begun)
            << 1 << origvalue << true << false << QStringList{liveMissing} << 0 << false << off;
        QTest::addRow("ticked, %s, both missing", begun)
            << 1 << origvalue << false << false << (QStringList{baseMissing, liveMissing}) << 0 << false << off;
    }
    QTest::addRow("ticked with another value, both found") << 2 << false << true << true << none << 2 << false
                                                           << QStringLiteral("2");
    QTest::addRow("ticked with another value, live missing")
        << 2 << true << true << false << QStringList{liveMissing} << 0 << false << off;

    // Unticked: the restore, only in a run begun enabled and with both found.
    QTest::addRow("unticked, begun enabled, both found") << 0 << true << true << true << none << 0 << true << off;
    QTest::addRow("unticked, begun enabled, base missing") << 0 << true << false << true << none << 0 << false << off;
    QTest::addRow("unticked, begun enabled, live missing") << 0 << true << true << false << none << 0 << false << off;
    QTest::addRow("unticked, begun enabled, both missing") << 0 << true << false << false << none << 0 << false << off;
    QTest::addRow("unticked, begun disabled, both found") << 0 << false << true << true << none << 0 << false << off;
    QTest::addRow("unticked, begun disabled, base missing") << 0 << false << false << true << none << 0 << false << off;
    QTest::addRow("unticked, begun disabled, live missing") << 0 << false << true << false << none << 0 << false << off;
    QTest::addRow("unticked, begun disabled, both missing")
        << 0 << false << false << false << none << 0 << false << off;
}

void TestSignature::checks()
{
    QFETCH(int, enable);
    QFETCH(bool, origvalue);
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

    const SignatureCheck check = SignatureFiles::checkAndRestore({enable, m_base, m_live}, origvalue);

    QCOMPARE(check.warnings, warnings);
    QCOMPARE(check.enable, enableAfter);
    QCOMPARE(check.restored, restored);
    QCOMPARE(QString::number(check.enable), savedAs);
    // A missing file is never created, and the base file is only read.
    QCOMPARE(QFileInfo::exists(m_live), liveFound);
    QCOMPARE(QFileInfo::exists(m_base), baseFound);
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
    SignatureCheck check = SignatureFiles::checkAndRestore({1, m_base, m_live}, true);
    QCOMPARE(check.warnings, QStringList{baseMissing});
    QCOMPARE(check.enable, 0);
    QVERIFY(!check.restored);
    QCOMPARE(live(), signedBefore);

    // A later OK with the box still unticked and the base file there now.
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    check = SignatureFiles::checkAndRestore({check.enable, m_base, m_live}, true);
    QVERIFY(check.restored);
    QCOMPARE(live(), base);

    // Each later unticked OK copies it again.
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    check = SignatureFiles::checkAndRestore({0, m_base, m_live}, true);
    QVERIFY(check.restored);
    QCOMPARE(live(), base);

    // Begun disabled: ticked and confirmed, then unticked and confirmed.
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    QCOMPARE(SignatureFiles::checkAndRestore({1, m_base, m_live}, false).warnings, QStringList());
    QVERIFY(!SignatureFiles::checkAndRestore({0, m_base, m_live}, false).restored);
    QCOMPARE(live(), signedBefore);
}

void TestSignature::restoreUsesThePathsAsTheyStandNow()
{
    // The paths loaded at start-up, and the ones the user typed since.
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    const QString newBase = m_folder->write(QStringLiteral("newbase.txt"), "New Name\r\n");
    const QString newLive = m_folder->write(QStringLiteral("newsig.txt"), "New Name\r\n\r\nOld\r\n\r\n");

    QVERIFY(SignatureFiles::checkAndRestore({0, newBase, newLive}, true).restored);
    QCOMPARE(TestFolder::read(newLive), QByteArray("New Name\r\n"));
    QCOMPARE(live(), signedBefore);
}

void TestSignature::wildcardPaths()
{
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    const QString baseText = path("sigb*.txt");
    const QString liveText = path("s?g.txt");

    // The lookup finds files that match...
    QCOMPARE(SignatureFiles::checkAndRestore({1, baseText, liveText}, true).warnings, QStringList());
    QCOMPARE(SignatureFiles::checkAndRestore({1, path("nob*.txt"), liveText}, true).warnings,
             QStringList{baseMissing});
    // ...but the copy takes the path as it stands: no file is named so.
    QVERIFY_THROWS_EXCEPTION(runtime::Failure, SignatureFiles::checkAndRestore({0, baseText, liveText}, true));
    QCOMPARE(live(), signedBefore);

    // A file whose name holds the wildcards is found and written as named.
    const QString literalLive = m_folder->write(QStringLiteral("s?g.txt"), signedBefore);
    QVERIFY(SignatureFiles::checkAndRestore({0, m_base, literalLive}, true).restored);
    SignatureFiles::update({1, m_base, literalLive}, quoteText);
    QCOMPARE(TestFolder::read(literalLive), base + quoteText + "\r\n");
    QCOMPARE(live(), signedBefore);
}

void TestSignature::baseGoneAfterTheCheck()
{
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);
    QCOMPARE(SignatureFiles::checkAndRestore({1, m_base, m_live}, true).warnings, QStringList());
    QVERIFY(QFile::remove(m_base));

    const QString message = failureOf([this] { SignatureFiles::update({1, m_base, m_live}, quoteText); });
    QVERIFY2(message.startsWith(QStringLiteral("Cannot open file ") + m_base), qPrintable(message));
    QCOMPARE(live(), signedBefore);
    QCOMPARE(entries(m_folder->path()), QStringList{QStringLiteral("sig.txt")});
}

void TestSignature::samePathsAreRefused_data()
{
    QTest::addColumn<QString>("baseText");
    QTest::addColumn<QString>("liveText");

    QTest::addRow("the same text") << QStringLiteral("sigbase.txt") << QStringLiteral("sigbase.txt");
    QTest::addRow("relative and absolute") << QStringLiteral("sigbase.txt") << QStringLiteral("%1/sigbase.txt");
    QTest::addRow("a detour through a folder") << QStringLiteral("sigbase.txt") << QStringLiteral("mail/../sigbase.txt");
    QTest::addRow("the live file a link to the base file") << QStringLiteral("sigbase.txt") << QStringLiteral("link.txt");
    QTest::addRow("the base file a link to the live file") << QStringLiteral("link.txt") << QStringLiteral("sigbase.txt");
}

void TestSignature::samePathsAreRefused()
{
    QFETCH(QString, baseText);
    QFETCH(QString, liveText);
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("mail")));
    QVERIFY(QFile::link(QStringLiteral("sigbase.txt"), path("link.txt")));
    liveText.replace(QLatin1String("%1"), m_folder->path());

    const QString message = failureOf([&] { SignatureFiles::update({1, baseText, liveText}, quoteText); });
    QVERIFY2(message.startsWith(QStringLiteral("Cannot sign file ")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("same file as the base signature file")), qPrintable(message));
    QCOMPARE(TestFolder::read(m_base), base);

    // Restoring a file onto itself leaves it as it is.
    const SignatureCheck check = SignatureFiles::checkAndRestore({0, baseText, liveText}, true);
    QVERIFY(!check.restored);
    QCOMPARE(check.warnings, QStringList());
    QCOMPARE(TestFolder::read(m_base), base);
    QVERIFY(QFileInfo(path("link.txt")).isSymLink());
}

void TestSignature::linkAsTheLiveFile()
{
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("mail")));
    const QString target = m_folder->write(QStringLiteral("mail/signature"), signedBefore);
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QFile::Permissions permissions = QFileInfo(target).permissions();
    QVERIFY(QFile::link(QStringLiteral("mail/signature"), m_live));

    SignatureFiles::update({1, m_base, m_live}, quoteText);
    QVERIFY(QFileInfo(m_live).isSymLink());
    QCOMPARE(QFileInfo(m_live).symLinkTarget(), target);
    QCOMPARE(TestFolder::read(target), base + quoteText + "\r\n");
    QCOMPARE(QFileInfo(target).permissions(), permissions);

    QVERIFY(SignatureFiles::checkAndRestore({0, m_base, m_live}, true).restored);
    QVERIFY(QFileInfo(m_live).isSymLink());
    QCOMPARE(TestFolder::read(target), base);
    QCOMPARE(entries(path("mail")), QStringList{QStringLiteral("signature")});
}

void TestSignature::readOnlyFolder_data()
{
    QTest::addColumn<int>("enable");
    QTest::addRow("update") << 1;
    QTest::addRow("restore") << 0;
}

void TestSignature::readOnlyFolder()
{
    QFETCH(int, enable);
    m_folder->write(QStringLiteral("sigbase.txt"), base);
    const QString folder = path("mail");
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("mail")));
    const QString liveFile = m_folder->write(QStringLiteral("mail/sig.txt"), signedBefore);
    // The live file itself may be written; its folder may not. A child that
    // gives up root's privileges is held to that.
    QCOMPARE(::chown(QFile::encodeName(liveFile).constData(), unprivilegedUser(), gid_t(-1)), 0);
    const auto everyoneReads = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                               | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(m_folder->path(), everyoneReads));
    QVERIFY(QFile::setPermissions(folder, everyoneReads & ~QFile::WriteOwner));

    const ChildOutcome outcome = runInChild([&] {
        dropRootPrivileges();
        if (enable)
            SignatureFiles::update({enable, m_base, liveFile}, quoteText);
        else
            SignatureFiles::checkAndRestore({enable, m_base, liveFile}, true);
    });

    QVERIFY(QFile::setPermissions(folder, everyoneReads));
    QVERIFY2(outcome.ended, qPrintable(outcome.failure));
    QVERIFY(!outcome.finished);
    QCOMPARE(outcome.failure, QStringLiteral("Cannot write file ") + liveFile + QStringLiteral(": ") + reason(EACCES));
    QCOMPARE(TestFolder::read(liveFile), signedBefore);
    QCOMPARE(entries(folder), QStringList{QStringLiteral("sig.txt")});
}

void TestSignature::noSpaceLeft()
{
    // A base file larger than the child may write.
    const QByteArray largeBase = QByteArray(64 * 1024, 'b') + "\r\n";
    m_folder->write(QStringLiteral("sigbase.txt"), largeBase);
    m_folder->write(QStringLiteral("sig.txt"), signedBefore);

    const ChildOutcome outcome = runInChild([this] {
        limitFileSize(4096);
        SignatureFiles::update({1, m_base, m_live}, quoteText);
    });

    QVERIFY2(outcome.ended, qPrintable(outcome.failure));
    QVERIFY(!outcome.finished);
    QCOMPARE(outcome.failure, QStringLiteral("Cannot write file ") + m_live + QStringLiteral(": ") + reason(EFBIG));
    QCOMPARE(live(), signedBefore);
    QCOMPARE(entries(m_folder->path()), (QStringList{QStringLiteral("sig.txt"), QStringLiteral("sigbase.txt")}));
}

QTEST_GUILESS_MAIN(TestSignature)
#include "tst_signature.moc"
