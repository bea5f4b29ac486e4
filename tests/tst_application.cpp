// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's application object, made at the first need: a run
// that says nothing makes none, one that says something makes it and says
// it in the user's language, system reason included, and the window's run
// finds none made. The suite has no application object of its own, as the
// program has none at its start, and speaks German (LANGUAGE=de) throughout.
#include "cli/CommandLine.h"
#include "cli/SourceNames.h"
#include "runtime/Application.h"
#include "runtime/Paths.h"
#include "runtime/StandardError.h"
#include "runtime/StandardOutput.h"
#include "runtime/Translations.h"
#include "tests/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

struct Outcome
{
    int status = -1;
    QByteArray out;
    QString err;
    bool madeApplication = false;
    // The system's words for ENOENT once the run is over.
    QString missingReason;
};

// One run of the command line as main() runs it: parsed first, the
// application object then awaited.
Outcome run(const QStringList &arguments)
{
    Outcome outcome;
    runtime::StandardOutput::setHook([&outcome](const QByteArray &bytes) { outcome.out += bytes; });
    runtime::StandardError::setHook([&outcome](const QString &line) { outcome.err += line + QLatin1Char('\n'); });
    QByteArray name("tellomir");
    char *argv[] = {name.data(), nullptr};
    int argc = 1;
    const QStringList given = QStringList{QStringLiteral("tellomir")} + arguments;
    const cli::CommandLine commandLine(given);
    {
        const runtime::Application application(argc, argv);
        if (commandLine.needsApplication())
            runtime::Application::ensure();
        outcome.status = commandLine.showsParsedTexts() ? cli::CommandLine(given).run() : commandLine.run();
        outcome.madeApplication = QCoreApplication::instance() != nullptr;
        outcome.missingReason = QString::fromLocal8Bit(std::strerror(ENOENT));
    }
    runtime::StandardOutput::setHook({});
    runtime::StandardError::setHook({});
    return outcome;
}

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void quietRunMakesNone_data();
    void quietRunMakesNone();
    void sayingRunSpeaksGerman_data();
    void sayingRunSpeaksGerman();
    void textKeepsErrno_data();
    void textKeepsErrno();
    void windowFindsNone_data();
    void windowFindsNone();

private:
    TestFolder m_folder;
    QString m_quotes;
    QString m_base;
};

void TestApplication::initTestCase()
{
    QVERIFY(!QCoreApplication::instance());
    // The catalogues beside the suite, as beside the program.
    qputenv("LANGUAGE", "de");
    m_quotes = m_folder.write(QStringLiteral("quotes"), "One quotation\n%\nAnother one\n%\n");
    m_base = m_folder.write(QStringLiteral("base"), "Regards\n");
    // The suite's own home.
    TestFolder::writeFile(QDir::homePath() + QLatin1String("/.signature"), "Jo\n");
}

// Runs that print their text and nothing looked up, under German.
void TestApplication::quietRunMakesNone_data()
{
    QTest::addColumn<QStringList>("arguments");
    const QString quotes = QStringLiteral("--quotes=") + m_quotes;
    QTest::newRow("print") << QStringList{QStringLiteral("--print"), quotes};
    QTest::newRow("print, its file") << QStringList{QStringLiteral("--print"), QStringLiteral("-c"), quotes};
    QTest::newRow("signature") << QStringList{QStringLiteral("--signature"), QStringLiteral("--base=") + m_base,
                                              QStringLiteral("--dashes"), quotes};
    QTest::newRow("print, a folder") << QStringList{QStringLiteral("--print"),
                                                    QStringLiteral("--quotes=") + m_folder.path()};
    QTest::newRow("print, the usual quote file") << QStringList{QStringLiteral("--print")};
    QTest::newRow("signature, the usual base file") << QStringList{QStringLiteral("--signature"), quotes};
    QTest::newRow("list") << QStringList{QStringLiteral("--list"), quotes};
    QTest::newRow("version") << QStringList{QStringLiteral("--version")};
}

void TestApplication::quietRunMakesNone()
{
    QFETCH(QStringList, arguments);
    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.status, 0);
    QVERIFY(!outcome.out.isEmpty());
    QCOMPARE(outcome.err, QString());
    QVERIFY(!outcome.madeApplication);
}

// Runs that say something: in German, with the system's reason in the
// locale's language, whatever it is on this machine.
void TestApplication::sayingRunSpeaksGerman_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // %1 the system's words for ENOENT.
    QTest::addColumn<QString>("err");
    const QString missing = m_folder.filePath(QStringLiteral("missing"));
    QTest::newRow("a quote file missing")
        << QStringList{QStringLiteral("--print"), QStringLiteral("--quotes=") + missing} << 1
        << QStringLiteral("tellomir: Datei %1 lässt sich nicht zum Lesen öffnen: %2\n")
               .arg(missing, QStringLiteral("%1"));
    // A name that is no file is looked up in fortune's folders, as the
    // parse does, before the application object is awaited.
    const QString name = QStringLiteral("nosuchcollection");
    QStringList places = cli::lookUpSource(name).searched;
    std::transform(places.begin(), places.end(), places.begin(), runtime::nativePath);
    QTest::newRow("a source found nowhere")
        << QStringList{QStringLiteral("--print"), name} << 1
        << QStringLiteral("tellomir: Keine Zitatdatei und kein Ordner namens %1: gesucht als %2\n")
               .arg(name, places.join(QLatin1String(", ")));
    QTest::newRow("a base file missing") << QStringList{QStringLiteral("--signature"),
                                                        QStringLiteral("--base=") + missing,
                                                        QStringLiteral("--quotes=") + m_quotes}
                                         << 1
                                         << QStringLiteral("tellomir: Datei %1 lässt sich nicht zum Lesen öffnen: %2\n")
                                                .arg(missing, QStringLiteral("%1"));
    QTest::newRow("a usage error") << QStringList{QStringLiteral("--print"), QStringLiteral("--sign")} << 2
                                   << QStringLiteral("tellomir: --print, --signature und --sign gehen nur einzeln\n"
                                                     "„tellomir --help“ zeigt die Optionen.\n");
}

void TestApplication::sayingRunSpeaksGerman()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.status, status);
    QVERIFY(outcome.out.isEmpty());
    QCOMPARE(outcome.err, err.contains(QLatin1String("%1")) ? err.arg(outcome.missingReason) : err);
}

// The first text reads the catalogues, and may make the application
// object: the errno of the failure it tells is still there after it.
void TestApplication::textKeepsErrno_data()
{
    QTest::addColumn<bool>("awaited");
    QTest::newRow("application object awaited") << true;
    QTest::newRow("none awaited") << false;
}

void TestApplication::textKeepsErrno()
{
    QFETCH(bool, awaited);
    QByteArray name("tellomir");
    char *argv[] = {name.data(), nullptr};
    int argc = 1;
    std::optional<runtime::Application> application;
    if (awaited)
        application.emplace(argc, argv);
    errno = EACCES;
    const QString text = runtime::Translations::translate("ByteFile", "Cannot read file %1");
    QCOMPARE(errno, EACCES);
    QCOMPARE(text, QStringLiteral("Datei %1 lässt sich nicht lesen"));
    QCOMPARE(QCoreApplication::instance() != nullptr, awaited);
}

// The window library makes its own application object, a widget one: the
// window's run finds none made, even after the parse looked a text up.
void TestApplication::windowFindsNone_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << QStringList();
    QTest::newRow("a source found nowhere") << QStringList{m_folder.filePath(QStringLiteral("missing"))};
}

void TestApplication::windowFindsNone()
{
    QFETCH(QStringList, arguments);
    const cli::CommandLine commandLine(QStringList{QStringLiteral("tellomir")} + arguments);
    QVERIFY(commandLine.wantsWindow());
    bool ran = false;
    const int status = commandLine.runWindow([&ran](const QuoteSources &) {
        ran = true;
        return QCoreApplication::instance() ? 1 : 0;
    });
    QVERIFY(ran);
    QCOMPARE(status, 0);
}

QTEST_APPLESS_MAIN(TestApplication)
#include "tst_application.moc"
