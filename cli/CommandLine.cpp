// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "cli/modes/Common.h"
#include "cli/modes/Find.h"
#include "cli/modes/List.h"
#include "cli/modes/Print.h"
#include "cli/modes/Sign.h"
#include "cli/modes/Signature.h"
#include "cli/SourceNames.h"
#include "runtime/Paths.h"
#include "runtime/StandardError.h"
#include "runtime/StandardOutput.h"
#include "runtime/UserPaths.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRegularExpression>

#include <optional>

namespace cli {

namespace {

// The name under which the program is "tellomir --signature".
constexpr char signatureName[] = "tellomir-signature";

// Qt's own options for the window (-platform, -style, -display and the
// like), which the application object takes from the arguments. Accepted and
// left alone here, so that the window takes them as every Qt program does;
// hidden from --help.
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

// Stands in --help for the space of "-- " while the parser wraps the text:
// no space to the parser, so that it never breaks the line there and
// leaves the reader a "--" and a lone quote. A character of the private
// use area, which no text of the program holds.
constexpr char16_t unbrokenSpace = u'\ue000';

// In the texts that take it, "-- " stands for nothing but that line,
// whatever quotation marks a translation puts round it.
QString whole(QString text)
{
    return text.replace(QLatin1String("-- "), QStringLiteral("--") + QChar(unbrokenSpace));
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
    QCommandLineOption list{QStringLiteral("list"),
                            Text::tr(
                                "Lists the sources and the share of the picks each gets, one a line: the percentage, "
                                "then the path, and a folder's files indented below it. Picks nothing.")};
    QCommandLineOption find{QStringLiteral("find"),
                            Text::tr("Prints every quotation of the sources that the regular expression <pattern> "
                                     "matches, each followed by a line \"%\", with a line \"(PATH)\" and a line \"%\" "
                                     "for each file on stderr. Ends with 0 when one matched, 1 when none did."),
                            QStringLiteral("pattern")};
    QCommandLineOption ignoreCase{QStringLiteral("ignore-case"),
                                  Text::tr("With --find: matches capital and small letters alike.")};
    QCommandLineOption showFile{QStringLiteral("show-file"),
                                Text::tr(
                                    "With --print: prints a line \"(PATH)\", the file the quotation came from, and a "
                                    "line \"%\" before it.")};
    QCommandLineOption even{QStringLiteral("even"),
                            Text::tr("Gives every source the same share of the picks, whatever its size; a percentage "
                                     "given still counts.")};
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
                              whole(Text::tr(
                                  "With --signature: begins the signature with exactly one \"-- \" line, the base "
                                  "file's own or one added. For mail programs that add none."))};
    QCommandLineOption noDashes{QStringLiteral("no-dashes"),
                                whole(Text::tr(
                                    "With --signature: leaves out a \"-- \" line that begins the base file. For mail "
                                    "programs that add their own."))};

    void addTo(QCommandLineParser &parser) const
    {
        // Qt's window options are single-dash words (-platform, -style).
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(
            Text::tr("Shows a random quotation and signs your e-mail with it. Without options, opens the window; the "
                     "options below need no display."));
        for (const QCommandLineOption &option :
             {help, version, print, signature, sign, list, find, quotes, even, maxLines, maxChars, pick, showFile,
              ignoreCase, repeats, base, dashes, noDashes})
            parser.addOption(option);
        parser.addPositionalArgument(
            QStringLiteral("sources"),
            Text::tr(
                "Quote files and folders to pick from, as fortune takes them, after those of --quotes: a name that "
                "is no file here is looked up in %1, then in its off/ folder. Each may have its share of the "
                "picks before it, as an argument of its own: 30% riddles 70% literature. The rest of 100% goes to the sources "
                "without one, by their numbers of quotations.")
                .arg(FortuneFolder::path()),
            Text::tr("[[N%] source...]"));
        addWindowSystemOptions(parser);
    }
};

} // namespace

struct CommandLine::Parsed
{
    Options options;
    QCommandLineParser parser;
    // What is wrong with the command line; empty when it can be used.
    QString problem;

    bool isSet(const QCommandLineOption &option) const { return parser.isSet(option); }

    bool anyMode() const
    {
        return isSet(options.print) || isSet(options.signature) || isSet(options.sign) || isSet(options.list)
               || isSet(options.find);
    }

    // The number given with --max-lines, the last one given counting; 0
    // when it is none.
    int maxLines() const { return numberOf(options.maxLines); }
    int maxChars() const { return numberOf(options.maxChars); }
    int numberOf(const QCommandLineOption &option) const
    {
        bool ok = false;
        const int number = parser.value(option).toInt(&ok);
        return ok ? number : 0;
    }
    // How the picks choose, from --pick, --max-lines and --max-chars.
    PickOptions pickOptions() const;

    QString usageProblem() const;
    // The sources named as arguments, each with its share if one is given
    // before it, or what is wrong with them.
    QString readSources();
    // Those of --quotes, then those named as arguments.
    QList<QuoteSources::Source> givenSources() const;
    QuoteSources quoteSources() const;
    int runMode() const;

    QList<QuoteSources::Source> namedSources;
    QRegularExpression pattern;
};

// What is wrong with a command line that parsed, or empty text.
QString CommandLine::Parsed::usageProblem() const
{
    const int modes = int(isSet(options.print)) + int(isSet(options.signature)) + int(isSet(options.sign));
    if (modes > 1)
        return Text::tr("--print, --signature and --sign go one at a time");
    if (int(isSet(options.list)) + int(isSet(options.find)) + modes > 1)
        return Text::tr("--list and --find go alone, without another mode");
    for (const QCommandLineOption &option : {options.base, options.dashes, options.noDashes}) {
        if (isSet(option) && !isSet(options.signature))
            return Text::tr("--%1 goes with --signature only").arg(option.names().constFirst());
    }
    if (isSet(options.showFile) && !isSet(options.print))
        return Text::tr("--show-file goes with --print only");
    if (isSet(options.ignoreCase) && !isSet(options.find))
        return Text::tr("--ignore-case goes with --find only");
    if (isSet(options.dashes) && isSet(options.noDashes))
        return Text::tr("--dashes and --no-dashes go one at a time");
    for (const QCommandLineOption &option : {options.quotes, options.base}) {
        if (parser.values(option).contains(QString()))
            return Text::tr("--%1 needs a file name").arg(option.names().constFirst());
    }
    if (isSet(options.maxLines) && maxLines() < 1)
        return Text::tr("--max-lines needs a whole number of lines, 1 or more");
    if (isSet(options.maxChars) && maxChars() < 1)
        return Text::tr("--max-chars needs a whole number of characters, 1 or more");
    if (isSet(options.pick) && parser.value(options.pick) != QLatin1String("even")
        && parser.value(options.pick) != QLatin1String("bytes"))
        return Text::tr("--pick takes even or bytes");
    if (isSet(options.find) && !pattern.isValid())
        return Text::tr("--find: \"%1\" is no regular expression: %2")
            .arg(parser.value(options.find), pattern.errorString());
    return QString();
}

QString CommandLine::Parsed::readSources()
{
    static const QRegularExpression share(QStringLiteral("^([0-9]+(?:\\.[0-9]+)?)%$"));
    // The share given last, and its argument as the user wrote it.
    std::optional<double> percent;
    QString percentGiven;
    for (const QString &argument : parser.positionalArguments()) {
        const QRegularExpressionMatch given = share.match(argument);
        if (given.hasMatch()) {
            if (percent)
                break;
            percent = given.captured(1).toDouble();
            percentGiven = argument;
            continue;
        }
        namedSources << QuoteSources::Source{lookUpSource(argument), percent};
        percent.reset();
    }
    if (percent)
        return Text::tr("The share %1 has no source after it").arg(percentGiven);
    // The usual quote file, taken when none is named, has no share to check.
    const QList<QuoteSources::Source> sources = givenSources();
    return sources.isEmpty() ? QString() : QuoteSources(sources, PickOptions(), isSet(options.even)).shareProblem();
}

PickOptions CommandLine::Parsed::pickOptions() const
{
    PickOptions pick;
    pick.maxLines = maxLines();
    pick.maxChars = maxChars();
    pick.repeats = isSet(options.repeats);
    const QString rule = parser.value(options.pick);
    if (rule == QLatin1String("even"))
        pick.rule = PickOptions::Rule::Even;
    else if (rule == QLatin1String("bytes"))
        pick.rule = PickOptions::Rule::Bytes;
    return pick;
}

QList<QuoteSources::Source> CommandLine::Parsed::givenSources() const
{
    QList<QuoteSources::Source> sources;
    for (const QString &given : parser.values(options.quotes))
        sources << QuoteSources::Source{runtime::resolveCommandLinePath(given), std::nullopt};
    return sources + namedSources;
}

// The files and folders to pick from: those named with --quotes, in their
// order, then those named as arguments, else the usual quote file. Looked up
// once; every pick then reads them anew.
QuoteSources CommandLine::Parsed::quoteSources() const
{
    const PickOptions pick = pickOptions();
    const QList<QuoteSources::Source> sources = givenSources();
    if (sources.isEmpty())
        return QuoteSources::usual(pick);
    return QuoteSources(sources, pick, isSet(options.even));
}

int CommandLine::Parsed::runMode() const
{
    QuoteSources sources;
    if (guarded([&] { sources = quoteSources(); }) != successStatus)
        return failureStatus;
    if (isSet(options.print))
        return print(PrintOptions{sources, isSet(options.showFile)});
    if (isSet(options.list))
        return list(ListOptions{sources});
    if (isSet(options.find))
        return find(FindOptions{sources, pattern});
    if (isSet(options.signature)) {
        SignatureOptions signatureOptions;
        signatureOptions.sources = sources;
        if (isSet(options.base))
            signatureOptions.basePath = runtime::resolveCommandLinePath(parser.value(options.base));
        signatureOptions.dashes = isSet(options.dashes)     ? MailText::Dashes::One
                                  : isSet(options.noDashes) ? MailText::Dashes::None
                                                            : MailText::Dashes::AsInBase;
        return signature(signatureOptions);
    }
    return sign(SignOptions{sources});
}

QStringList argumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << runtime::fileNameText(argv[i]); // a file name's bytes kept
    return arguments;
}

CommandLine::CommandLine(const QStringList &arguments)
    : m_parsed(std::make_unique<Parsed>())
{
    QStringList given = arguments;
    // Some mail programs (Alpine) run their signature program without
    // arguments; under this name the program is that command.
    if (!given.isEmpty() && given.constFirst().section(QLatin1Char('/'), -1) == QLatin1String(signatureName))
        given.insert(1, QStringLiteral("--signature"));
    // A signature's warnings and errors never become part of the mail.
    if (given.contains(QStringLiteral("--signature")))
        runtime::StandardError::keepOutOfOutput();
    Parsed &parsed = *m_parsed;
    parsed.options.addTo(parsed.parser);
    if (!parsed.parser.parse(given)) {
        parsed.problem = parsed.parser.errorText();
        return;
    }
    if (parsed.isSet(parsed.options.find)) {
        parsed.pattern.setPattern(parsed.parser.value(parsed.options.find));
        if (parsed.isSet(parsed.options.ignoreCase))
            parsed.pattern.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
    }
    parsed.problem = parsed.usageProblem();
    if (parsed.problem.isEmpty())
        parsed.problem = parsed.readSources();
}

CommandLine::~CommandLine() = default;

bool CommandLine::wantsWindow() const
{
    const Parsed &parsed = *m_parsed;
    return parsed.problem.isEmpty() && !parsed.isSet(parsed.options.help) && !parsed.isSet(parsed.options.version)
           && !parsed.anyMode();
}

bool CommandLine::showsParsedTexts() const
{
    return !m_parsed->problem.isEmpty() || m_parsed->isSet(m_parsed->options.help);
}

int CommandLine::run() const
{
    const Parsed &parsed = *m_parsed;
    if (!parsed.problem.isEmpty()) {
        runtime::StandardError::writeMessage(parsed.problem);
        runtime::StandardError::writeLine(Text::tr("Try \"tellomir --help\" for the options."));
        return usageStatus;
    }
    // The usage line names the program by its file, which the application
    // object tells.
    if (parsed.isSet(parsed.options.help))
        return guarded([&parsed] {
            runtime::StandardOutput::write(parsed.parser.helpText().replace(QChar(unbrokenSpace), u' ').toUtf8());
        });
    if (parsed.isSet(parsed.options.version))
        return guarded([] { runtime::StandardOutput::write(QByteArrayLiteral("tellomir " TELLOMIR_VERSION "\n")); });
    return parsed.runMode();
}

int CommandLine::runWindow(const Window &window) const
{
    int status = failureStatus;
    guarded([&] { status = window(m_parsed->quoteSources()); });
    return status;
}

} // namespace cli
