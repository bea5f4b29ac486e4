// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "MailText.h"
#include "QuotePicker.h"
#include "ByteFile.h"
#include "QuoteSources.h"
#include "Files.h"
#include "Guarded.h"
#include "Random.h"
#include "Failure.h"
#include "Paths.h"
#include "SettingsStore.h"
#include "StandardError.h"
#include "StandardOutput.h"
#include "Translations.h"
#include "UserPaths.h"
#include "WindowEntry.h"
#include "WindowLibrary.h"
#include "OwnFiles.h"
#include "StoredSettings.h"
#include "SignatureFiles.h"
#include "SignaturePaths.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <utility>

namespace {

constexpr int failureStatus = 1;
constexpr int usageStatus = 2;
// The name under which the program is "tellomir --signature".
constexpr char signatureName[] = "tellomir-signature";

// The texts of this file, in their context in the catalogues, which lupdate
// finds as the program looks them up.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

void errorLine(const QString &message)
{
    runtime::StandardError::writeLine(QLatin1String("tellomir: ") + message);
}

int usageError(const QString &message)
{
    errorLine(message);
    runtime::StandardError::writeLine(Text::tr("Try \"tellomir --help\" for the options."));
    return usageStatus;
}

// Qt's own options for the window (-platform, -style, -display and the
// like), which the application object takes from the arguments. Accepted and
// left alone here, so that they keep working as they did before the program
// had options of its own; hidden from --help.
void addWindowSystemOptions(QCommandLineParser &parser)
{
    static const char *const withValue[] = {
        "platform",     "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
        "qwindowicon",  "qwindowtitle",       "session",       "style",  "stylesheet",
        "display",      "geometry",           "title",         "name",   "visual",
        "qmljsdebugger"};
    static const char *const flags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    for (const char *name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

Quote pick(const QuoteSources &sources)
{
    runtime::Random random;
    return QuotePicker::GetQuote(sources, random);
}

// The stored settings, for the modes that work from them. Taken as no
// settings at all, a settings file that cannot be read would leave a timer
// signing nothing, or a mail program signing with another base file, without
// a word.
void requireReadable(const runtime::SettingsStore &store)
{
    const QString unreadable = store.unreadableReason();
    if (!unreadable.isEmpty()) {
        throw runtime::Failure(
            Text::tr("Cannot read settings file %1: %2").arg(runtime::nativePath(store.fileName()), unreadable));
    }
    if (store.holdsOtherText()) {
        throw runtime::Failure(
            Text::tr("Cannot use settings file %1: it holds lines that are no settings; correct them, "
                     "or remove the file to start from the defaults")
                .arg(runtime::nativePath(store.fileName())));
    }
}

void print(const QuoteSources &sources)
{
    runtime::StandardOutput::write(MailText::quotation(pick(sources)));
}

// Hands each piece of the file to work in turn, so that no whole copy of a
// large base file is held in memory.
template <typename Work>
void forEachPiece(runtime::ByteFile &file, Work &&work)
{
    constexpr qint64 piece = 1024 * 1024;
    for (qint64 done = 0; done < file.size(); done += piece)
        work(file.readExactly(done, qMin(piece, file.size() - done)));
}

// The base file is read through and the quotation picked before the first
// byte goes out: a failure prints nothing on stdout, so a mail program never
// takes half a signature.
void signature(const QString &basePathGiven, MailText::Dashes dashes, const QuoteSources &sources)
{
    QString basePath = basePathGiven;
    if (basePath.isEmpty()) {
        runtime::SettingsStore store;
        requireReadable(store);
        basePath = SignaturePaths::commandBase(StoredSettings::read(store, {StoredSettings::BaseFile}).baseFile);
    }
    runtime::ByteFile base(basePath);
    runtime::Utf8Check check;
    forEachPiece(base, [&check](const QByteArray &piece) { check.add(piece); });
    const Quote quote = pick(sources);
    SignatureText text(check.valid(), dashes);
    forEachPiece(base, [&text](const QByteArray &piece) { runtime::StandardOutput::write(text.base(piece)); });
    runtime::StandardOutput::write(text.end(quote));
}

// The main window's OK with the stored settings: the same update, with the
// same guards, or nothing at all when the feature is off. A timer runs this
// unseen, so a run that signs nothing says why where its journal shows it.
void sign(const QuoteSources &sources)
{
    runtime::SettingsStore store;
    requireReadable(store);
    const StoredValues stored =
        StoredSettings::read(store, {StoredSettings::SigQuotes, StoredSettings::BaseFile, StoredSettings::SigFile});
    if (stored.sigQuotes == 0) {
        const QString file = runtime::nativePath(store.fileName());
        errorLine(
            runtime::exists(store.fileName())
                ? Text::tr("Auto Signature quotes is off in %1; nothing signed. Enable it in the window's Setup.")
                      .arg(file)
                : Text::tr("Auto Signature quotes is off: no settings file %1 yet; nothing signed. Enable it in the "
                           "window's Setup.")
                      .arg(file));
        return;
    }
    const SignatureSettings settings{stored.sigQuotes, stored.baseFile, stored.sigFile};
    const Quote quote = pick(sources);
    SignatureFiles::update(settings, quote, OwnFiles::inUse(sources));
}

// The top of the command line's error funnel: a failure is one line on
// stderr and exit status 1.
template <typename Operation>
int guarded(Operation &&operation)
{
    return runtime::runGuarded(std::forward<Operation>(operation), errorLine) ? 0 : failureStatus;
}

// The program's own options, and Qt's window options beside them.
struct Options
{
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, Text::tr("Shows these options and ends.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               Text::tr("Shows the program's version and ends.")};
    QCommandLineOption print{QStringLiteral("print"),
                             Text::tr("Prints one quotation, picked as the window picks it, as UTF-8 text.")};
    QCommandLineOption signature{
        QStringLiteral("signature"),
        Text::tr("Prints the whole signature: the base file, then one quotation. For mail programs that run a command "
                 "for their signature.")};
    QCommandLineOption sign{QStringLiteral("sign"),
                            Text::tr("Signs the live signature file as the window's OK does, when the stored settings "
                                     "enable it; changes nothing when they do not. For timers.")};
    QCommandLineOption quotes{QStringLiteral("quotes"),
                              Text::tr("Picks from <file> instead of the usual quote file. <file> may be a folder of "
                                       "quote files; give the option again to pick from several."),
                              QStringLiteral("file")};
    QCommandLineOption maxLines{QStringLiteral("max-lines"),
                                Text::tr("Picks only among the quotations of at most <n> lines."), QStringLiteral("n")};
    QCommandLineOption maxChars{QStringLiteral("max-chars"),
                                Text::tr("Picks only among the quotations of at most <n> characters."),
                                QStringLiteral("n")};
    QCommandLineOption repeats{QStringLiteral("repeats"),
                               Text::tr("Lets this run pick a quotation again that one of the last ten picks showed.")};
    QCommandLineOption pick{QStringLiteral("pick"),
                            Text::tr("even: every quotation the same chance; bytes: a random byte, and the quotation "
                                     "after it. Without it, even for collections and LF quote files, bytes for the "
                                     "quote format."),
                            QStringLiteral("rule")};
    QCommandLineOption base{QStringLiteral("base"),
                            Text::tr(
                                "With --signature: takes <file> as the base file instead of the stored \"Base File\" "
                                "(or ~/.signature while no Base File is set)."),
                            QStringLiteral("file")};
    QCommandLineOption dashes{QStringLiteral("dashes"),
                              Text::tr("With --signature: begins the signature with exactly one \"-- \" line, the base "
                                       "file's own or one added. For mail programs that add none.")};
    QCommandLineOption noDashes{QStringLiteral("no-dashes"),
                                Text::tr(
                                    "With --signature: leaves out a \"-- \" line that begins the base file. For mail "
                                    "programs that add their own.")};

    void addTo(QCommandLineParser &parser) const
    {
        // Qt's window options are single-dash words (-platform, -style).
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(
            Text::tr("Shows a random quotation and signs your e-mail with it. Without options, opens the window; the "
                     "options below need no display."));
        for (const QCommandLineOption &option :
             {help, version, print, signature, sign, quotes, maxLines, maxChars, pick, repeats, base, dashes, noDashes})
            parser.addOption(option);
        addWindowSystemOptions(parser);
    }
};

// The number given with --max-lines, the last one given counting; 0 when it
// is none.
int maxLinesOf(const QCommandLineParser &parser, const Options &options)
{
    bool ok = false;
    const int lines = parser.value(options.maxLines).toInt(&ok);
    return ok ? lines : 0;
}

// The number given with --max-chars, as maxLinesOf().
int maxCharsOf(const QCommandLineParser &parser, const Options &options)
{
    bool ok = false;
    const int chars = parser.value(options.maxChars).toInt(&ok);
    return ok ? chars : 0;
}

// How the picks choose, from --pick, --max-lines and --max-chars.
PickOptions pickOptions(const QCommandLineParser &parser, const Options &options)
{
    PickOptions pick;
    pick.maxLines = parser.isSet(options.maxLines) ? maxLinesOf(parser, options) : 0;
    pick.maxChars = parser.isSet(options.maxChars) ? maxCharsOf(parser, options) : 0;
    pick.repeats = parser.isSet(options.repeats);
    const QString rule = parser.value(options.pick);
    if (rule == QLatin1String("even"))
        pick.rule = PickOptions::Rule::Even;
    else if (rule == QLatin1String("bytes"))
        pick.rule = PickOptions::Rule::Bytes;
    return pick;
}

// The files and folders to pick from: those named with --quotes, in their
// order, else the usual quote file. Looked up once; every pick then reads
// them anew.
QuoteSources quoteSources(const QCommandLineParser &parser, const Options &options)
{
    const PickOptions pick = pickOptions(parser, options);
    if (!parser.isSet(options.quotes))
        return QuoteSources::usual(pick);
    QList<QuoteSources::Source> sources;
    for (const QString &given : parser.values(options.quotes))
        sources << QuoteSources::Source{runtime::resolveCommandLinePath(given), std::nullopt};
    return QuoteSources(sources, pick);
}

// What is wrong with a command line that parsed, or empty text.
QString usageProblem(const QCommandLineParser &parser, const Options &options)
{
    if (!parser.positionalArguments().isEmpty())
        return Text::tr("Unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst());
    const int modes =
        int(parser.isSet(options.print)) + int(parser.isSet(options.signature)) + int(parser.isSet(options.sign));
    if (modes > 1)
        return Text::tr("--print, --signature and --sign go one at a time");
    for (const QCommandLineOption &option : {options.base, options.dashes, options.noDashes}) {
        if (parser.isSet(option) && !parser.isSet(options.signature))
            return Text::tr("--%1 goes with --signature only").arg(option.names().constFirst());
    }
    if (parser.isSet(options.dashes) && parser.isSet(options.noDashes))
        return Text::tr("--dashes and --no-dashes go one at a time");
    for (const QCommandLineOption &option : {options.quotes, options.base}) {
        if (parser.values(option).contains(QString()))
            return Text::tr("--%1 needs a file name").arg(option.names().constFirst());
    }
    if (parser.isSet(options.maxLines) && maxLinesOf(parser, options) < 1)
        return Text::tr("--max-lines needs a whole number of lines, 1 or more");
    if (parser.isSet(options.maxChars) && maxCharsOf(parser, options) < 1)
        return Text::tr("--max-chars needs a whole number of characters, 1 or more");
    if (parser.isSet(options.pick) && parser.value(options.pick) != QLatin1String("even")
        && parser.value(options.pick) != QLatin1String("bytes"))
        return Text::tr("--pick takes even or bytes");
    return QString();
}

// A file named on the command line, or empty text when the option is not given.
QString commandLinePath(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    return parser.isSet(option) ? runtime::resolveCommandLinePath(parser.value(option)) : QString();
}

bool opensTheWindow(const QCommandLineParser &parser, const Options &options)
{
    for (const QCommandLineOption &option :
         {options.help, options.version, options.print, options.signature, options.sign}) {
        if (parser.isSet(option))
            return false;
    }
    return true;
}

int runWindow(int &argc, char **argv, const QCommandLineParser &parser, const Options &options)
{
    QuoteSources sources;
    int status = failureStatus;
    guarded([&] {
        sources = quoteSources(parser, options);
        status = WindowLibrary::run(&argc, argv, WindowStartChoices{sources});
    });
    return status;
}

// A mode without a window, in the application object that run() made.
int runMode(const QCommandLineParser &parser, const Options &options)
{
    QuoteSources sources;
    if (guarded([&] { sources = quoteSources(parser, options); }) != 0)
        return failureStatus;
    if (parser.isSet(options.print))
        return guarded([&sources] { print(sources); });
    if (parser.isSet(options.signature)) {
        const QString basePath = commandLinePath(parser, options.base);
        const MailText::Dashes dashes = parser.isSet(options.dashes)     ? MailText::Dashes::One
                                        : parser.isSet(options.noDashes) ? MailText::Dashes::None
                                                                         : MailText::Dashes::AsInBase;
        return guarded([&] { signature(basePath, dashes, sources); });
    }
    return guarded([&sources] { sign(sources); });
}

} // namespace

int CommandLine::run(int &argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << runtime::fileNameText(argv[i]); // a file name's bytes kept
    // Some mail programs (Alpine) run their signature program without
    // arguments; under this name the program is that command.
    if (argc > 0 && arguments.constFirst().section(QLatin1Char('/'), -1) == QLatin1String(signatureName))
        arguments.insert(1, QStringLiteral("--signature"));

    {
        // The window makes its own application object, so none exists yet.
        const Options options;
        QCommandLineParser parser;
        options.addTo(parser);
        if (parser.parse(arguments) && usageProblem(parser, options).isEmpty() && opensTheWindow(parser, options))
            return runWindow(argc, argv, parser, options);
    }

    // Everything else writes a text, in the user's language: the options
    // and the parser's words once more, translated now. (The usage line of
    // --help names the program by its file, which only the application
    // object knows.)
    const QCoreApplication application(argc, argv);
    runtime::Translations::install();
    const Options options;
    QCommandLineParser parser;
    options.addTo(parser);
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    const QString problem = usageProblem(parser, options);
    if (!problem.isEmpty())
        return usageError(problem);

    if (parser.isSet(options.help))
        return guarded([&parser] { runtime::StandardOutput::write(parser.helpText().toUtf8()); });
    if (parser.isSet(options.version))
        return guarded([] { runtime::StandardOutput::write(QByteArrayLiteral("tellomir " TELLOMIR_VERSION "\n")); });
    return runMode(parser, options);
}
