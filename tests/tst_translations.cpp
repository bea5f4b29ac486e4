// SPDX-License-Identifier: GPL-3.0-or-later
// The program in the user's language: the German catalogue is complete and
// keeps every placeholder; the program loads the catalogue that the locale
// names, for the command line's messages and --help, and leaves every text
// as written under English and the C locale; the windows' captions in
// German.
#include "tests/ProgramFixture.h"

#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "app/SetupDialog.h"
#include "app/widgets/CaptionFrame.h"
#include "runtime/gui/Fonts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// One message of a Qt Linguist source catalogue. The fields are plain text as the XML reader gives
// them, with entities such as &amp;amp; already resolved.
struct Entry
{
    QString context;
    QString source;
    QString translation;
    // The type attribute of the translation element, such as "unfinished"; empty when the element
    // has none, which marks a finished translation.
    QString type;
};

// Reads the messages in one forward pass that relies on the order of elements in a .ts file: a
// context's name comes before its messages, and each source before its translation. A file that
// can't be opened gives an empty list, just as broken XML does, so a caller has to tell "no
// messages" from "not read" by the size.
QList<Entry> catalogue(const QString &path)
{
    QList<Entry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader xml(&file);
    QString context;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            // The name holds for every message that follows, until the next context brings its
            // own.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            // A fresh Entry for each source keeps the type or translation of the message before
            // from leaking into this one.
            entry = Entry{context, xml.readElementText(), QString(), QString()};
        } else if (xml.name() == QLatin1String("translation")) {
            // The attributes have to be read first: readElementText moves the reader on to the end
            // tag, where they are gone. It also raises an error on a child element, so a message
            // with plural forms inside its translation ends the loop.
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            entry.translation = xml.readElementText();
            entries << entry;
        }
    }
    // After an error the messages read so far are dropped, so that half a catalogue can't pass for
    // a whole one.
    return xml.hasError() ? QList<Entry>() : entries;
}

// Gives the markers %1 to %9 sorted and with repeats kept, so that two texts compare equal when
// they use the same markers equally often, in whatever order. "%2 of %1" and "%1: %2" both give
// %1, %2; "%1 %1" gives %1 twice and differs from "%1".
QStringList placeholders(const QString &text)
{
    QStringList found;
    static const QRegularExpression marker(QStringLiteral("%[1-9]"));
    for (const QRegularExpressionMatch &match : marker.globalMatch(text))
        found << match.captured();
    found.sort();
    return found;
}

struct Run
{
    // Stays -1 when the program did not start, did not finish in time or crashed, so it can't
    // equal the 0, 1 or 2 that the tests expect.
    int status = -1;
    QString out;
    QString err;
};

// The program run under a locale of the user's: LANG alone names it.
Run runProgram(const QStringList &arguments, const QString &lang)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These three take precedence over LANG when messages are looked up; one left over from the
    // tester's own session would override the locale under test.
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("LANG"), lang);
    // With neither display variable passed on, the answers on the command line have to come
    // without a display being named.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TELLOMIR_PROGRAM), arguments);
    Run run;
    // Waits at most 20 seconds. On the early return the QProcess destructor kills a program that
    // is still running.
    if (!process.waitForFinished(20000))
        return run;
    // After a crash exitCode means nothing, so the exit status is asked first.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The compiled catalogue, which a QTranslator loads; the tests that read messages one by one take
// the .ts source instead.
const QString germanCatalogue = QStringLiteral(TELLOMIR_CATALOGUES "/tellomir_de.qm");

} // namespace

// Checks the translation at three levels: the catalogue's text as data, the program run as a child
// process under a chosen locale, and the windows made inside this process with the translator
// installed by hand. Only the last of these starts the fixture.
class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void germanCatalogueIsComplete();
    void commandLine_data();
    void commandLine();
    void helpInGerman();
    void windowsInGerman();

private:
    ProgramFixture m_program;
};

void TestTranslations::initTestCase()
{
    runtime::useDesignDefaultFont();
    // A failure here stops the whole run, since Qt Test runs no test function after a failed
    // initTestCase.
    QVERIFY2(QFile::exists(germanCatalogue), qPrintable(germanCatalogue));
}

// Runs after every test and every data row, also when a check has failed and returned early, and
// also after tests that never started the fixture.
void TestTranslations::cleanup()
{
    m_program.finish();
}

// Every text of the sources has its German, finished, with the same
// placeholders; lupdate keeps the catalogue in step with the sources.
void TestTranslations::germanCatalogueIsComplete()
{
    const QList<Entry> entries = catalogue(QStringLiteral(TELLOMIR_SOURCE_CATALOGUES "/tellomir_de.ts"));
    // An unreadable catalogue comes back empty, and the loop below would then pass without
    // checking anything.
    QVERIFY(entries.size() > 100);
    QSet<QString> seen;
    for (const Entry &entry : entries) {
        const QString what = entry.context + QLatin1String(": ") + entry.source;
        // Any type at all fails, so messages marked vanished or obsolete are refused as well as
        // unfinished ones.
        QVERIFY2(entry.type.isEmpty(), qPrintable(QStringLiteral("%1 (%2)").arg(what, entry.type)));
        QVERIFY2(!entry.translation.isEmpty(), qPrintable(what));
        QCOMPARE(placeholders(entry.translation), placeholders(entry.source));
        // Context and source together have to be unique; the same source may stand in two
        // different contexts.
        QVERIFY2(!seen.contains(what), qPrintable(what));
        seen.insert(what);
    }
}

// The same command lines under English, the C locale and German: the first
// two give the texts as written, exactly; German gives them in German.
void TestTranslations::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("status");
    // The whole of standard error when the status is 2, but only its beginning when the status is
    // 1.
    QTest::addColumn<QString>("err");

    const QString unknownEnglish =
        QStringLiteral("tellomir: Unknown option 'bogus'.\nTry \"tellomir --help\" for the options.\n");
    const QString twoModesEnglish = QStringLiteral(
        "tellomir: --print, --signature and --sign go one at a time\nTry \"tellomir --help\" for the options.\n");
    for (const char *lang : {"C", "C.UTF-8", "en_GB.UTF-8", "en_US.UTF-8"}) {
        QTest::addRow("unknown option, %s", lang)
            << QStringList{QStringLiteral("--bogus")} << QString::fromLatin1(lang) << 2 << unknownEnglish;
        QTest::addRow("two modes, %s", lang) << QStringList{QStringLiteral("--print"), QStringLiteral("--sign")}
                                             << QString::fromLatin1(lang) << 2 << twoModesEnglish;
    }
    QTest::addRow("unknown option, German")
        << QStringList{QStringLiteral("--bogus")} << QStringLiteral("de_DE.UTF-8") << 2
        << QStringLiteral("tellomir: Unbekannte Option „bogus“.\n„tellomir --help“ zeigt die Optionen.\n");
    // A near miss of a known option adds a line with the suggestion; "bogus" above is close to
    // none and gets no such line.
    QTest::addRow("mistyped option, German")
        << QStringList{QStringLiteral("--prnt")} << QStringLiteral("de_DE.UTF-8") << 2
        << QStringLiteral(
               "tellomir: Unbekannte Option „prnt“.\nMeinten Sie --print?\n„tellomir --help“ zeigt die Optionen.\n");
    QTest::addRow("two modes, German") << QStringList{QStringLiteral("--print"), QStringLiteral("--sign")}
                                       << QStringLiteral("de_DE.UTF-8") << 2
                                       << QStringLiteral("tellomir: --print, --signature und --sign gehen nur einzeln\n"
                                                         "„tellomir --help“ zeigt die Optionen.\n");
    // A bare "de", with neither country nor encoding, has to find the catalogue too.
    QTest::addRow("no lines, German, language only")
        << QStringList{QStringLiteral("--print"), QStringLiteral("--max-lines"), QStringLiteral("0")}
        << QStringLiteral("de") << 2
        << QStringLiteral("tellomir: --max-lines braucht eine ganze Zahl von Zeilen, 1 oder mehr\n"
                          "„tellomir --help“ zeigt die Optionen.\n");
    // Austrian German has to fall back on the general German catalogue. The expected text stops
    // before the cause, so it has no line end.
    QTest::addRow("a mode's failure, German")
        << QStringList{QStringLiteral("--print"), QStringLiteral("--quotes"), QStringLiteral("/nonexistent/quotes.txt")}
        << QStringLiteral("de_AT.UTF-8") << 1
        << QStringLiteral("tellomir: Datei /nonexistent/quotes.txt lässt sich nicht zum Lesen öffnen");
}

void TestTranslations::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, lang);
    QFETCH(int, status);
    QFETCH(QString, err);
    const Run run = runProgram(arguments, lang);
    QCOMPARE(run.status, status);
    // Every row is an error, and errors leave standard output empty, so that nothing reading it
    // takes a message for a result.
    QVERIFY(run.out.isEmpty());
    // A failure ends with the system's own words for its cause.
    if (status == 1)
        QVERIFY2(run.err.startsWith(err), qPrintable(run.err));
    else
        QCOMPARE(run.err, err);
}

// --help in German, Qt's words of the usage line too, and not one English
// sentence of it left; in English as written.
void TestTranslations::helpInGerman()
{
    const Run english = runProgram({QStringLiteral("--help")}, QStringLiteral("C"));
    const Run german = runProgram({QStringLiteral("--help")}, QStringLiteral("de_DE.UTF-8"));
    QCOMPARE(english.status, 0);
    QCOMPARE(german.status, 0);
    QVERIFY(english.out.startsWith(QLatin1String("Usage: ")));
    QVERIFY(english.out.contains(QLatin1String("\nOptions:\n")));
    QVERIFY(german.out.startsWith(QLatin1String("Aufruf: ")));
    QVERIFY(german.out.contains(QLatin1String("[Optionen]")));
    QVERIFY(german.out.contains(QLatin1String("\nOptionen:\n")));
    for (const Entry &entry : catalogue(QStringLiteral(TELLOMIR_SOURCE_CATALOGUES "/tellomir_de.ts"))) {
        // Picks out the option descriptions by their first word; other messages of the same
        // context, such as the errors, don't appear in --help.
        static const QRegularExpression description(QStringLiteral("^(Shows|Prints|Picks|Signs|With) "));
        if (entry.context != QLatin1String("CommandLine") || !description.match(entry.source).hasMatch())
            continue;
        // --help wraps its descriptions; their first words stand on one line.
        const QString start = entry.source.section(QLatin1Char(' '), 0, 2);
        // Sections 0 to 2 are the first three words: "Prints one quote and ends" would give
        // "Prints one quote".
        const QString germanStart = entry.translation.section(QLatin1Char(' '), 0, 2);
        QVERIFY2(english.out.contains(start), qPrintable(start));
        QVERIFY2(!german.out.contains(start), qPrintable(start));
        QVERIFY2(german.out.contains(germanStart), qPrintable(germanStart));
    }
}

// The windows with the German catalogue in place: titles, captions and the
// buttons' texts in German.
void TestTranslations::windowsInGerman()
{
    QTranslator german;
    QVERIFY(german.load(germanCatalogue));
    // Installed before the fixture starts, so that texts the windows take while they are being
    // made are already looked up in German.
    QVERIFY(QCoreApplication::installTranslator(&german));
    m_program.start("A quotation\r\n");
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QCOMPARE(form->setupButton->text(), QStringLiteral("Einrichten..."));
    QCOMPARE(form->newQuoteButton->text(), QStringLiteral("Neues Zitat"));
    SetupDialog *dialog = form->setupDialog();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Zitate einrichten"));
    QCOMPARE(dialog->enableCheckBox->text(), QStringLiteral("Automatische Signaturzitate einschalten"));
    QCOMPARE(dialog->cancelButton->text(), QStringLiteral("Abbrechen"));
    QVERIFY(dialog->tipLabel->text().startsWith(QLatin1String("Tipp: ")));
    // The longer German captions stay inside their frame.
    QVERIFY(dialog->enableCheckBox->geometry().right() <= dialog->filesFrame->geometry().right());
    // Made without a parent and on the stack, so it is gone before cleanup finishes the fixture.
    AboutBox about;
    QCOMPARE(about.windowTitle(), QStringLiteral("Über Tellomir"));
    QCOMPARE(about.tipLabel->text(), QStringLiteral("Wie die Zitatliste bearbeitet wird, steht in der Readme-Datei."));
    // Later tests would otherwise get German texts. When a check above fails and returns early,
    // the destructor of the QTranslator takes it out of the application instead.
    QCoreApplication::removeTranslator(&german);
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
