// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "cli/modes/Common.h"
#include "cli/modes/Find.h"
#include "cli/modes/List.h"
#include "cli/modes/Notify.h"
#include "cli/modes/Print.h"
#include "cli/modes/Sign.h"
#include "cli/modes/Signature.h"
#include "cli/SourceNames.h"
#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/StandardError.h"
#include "runtime/StandardOutput.h"
#include "runtime/Translations.h"
#include "runtime/UserPaths.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>

namespace cli {

namespace {

// The name under which the program is "tellomir --signature".
constexpr char signatureName[] = "tellomir-signature";

// Qt's own options for the window (-platform, -style, -display and the
// like), which the application object takes from the arguments. Accepted and
// left alone here, so that the window takes them as every Qt program does;
// hidden from --help.
const char *const windowOptionsWithValue[] = {
    "platform",     "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon",  "qwindowtitle",       "session",       "style",  "stylesheet",
    "display",      "geometry",           "title",         "name",   "visual",
    "qmljsdebugger"};
const char *const windowFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// A share as fortune reads it: digits and "%", alone or glued to the name
// after it (30%riddles); decimals are taken too.
struct ShareGiven
{
    QStringView digits;
    // The digits with their decimals.
    QStringView number;
    QStringView name;
};

// The share that an argument starts with, read by hand: it is read at every
// start, and a regular expression costs its compilation there.
std::optional<ShareGiven> shareGiven(QStringView argument)
{
    const auto digitsFrom = [argument](qsizetype from) {
        qsizetype end = from;
        while (end < argument.size() && argument.at(end) >= u'0' && argument.at(end) <= u'9')
            ++end;
        return end;
    };
    const qsizetype digitsEnd = digitsFrom(0);
    if (digitsEnd == 0)
        return std::nullopt;
    qsizetype decimalsEnd = digitsEnd;
    if (digitsEnd < argument.size() && argument.at(digitsEnd) == u'.') {
        decimalsEnd = digitsFrom(digitsEnd + 1);
        if (decimalsEnd == digitsEnd + 1)
            return std::nullopt;
    }
    if (decimalsEnd == argument.size() || argument.at(decimalsEnd) != u'%')
        return std::nullopt;
    return ShareGiven{argument.first(digitsEnd), argument.first(decimalsEnd), argument.sliced(decimalsEnd + 1)};
}

void addWindowSystemOptions(QCommandLineParser &parser)
{
    for (const char *name : windowOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : windowFlags) {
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

// The program's own options, and Qt's window options beside them. Their
// descriptions are for --help alone, which is parsed with the application
// object in place (main()); the parse at a run's start looks none up, so
// that a run that says nothing looks up no text at all.
struct Options
{
    const bool described = QCoreApplication::instance() != nullptr;

    QString translate(const char *context, const char *text) const
    {
        return described ? runtime::Translations::translate(context, text) : QString();
    }

    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            translate("CommandLine", "Shows these options and ends.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               translate("CommandLine", "Shows the program's version and ends.")};
    QCommandLineOption print{QStringLiteral("print"),
                             translate("CommandLine",
                                       "Prints one quotation, picked as the window picks it, as UTF-8 text.")};
    QCommandLineOption signature{
        QStringLiteral("signature"),
        translate("CommandLine",
                  "Prints the whole signature: the base file, then one quotation. For mail programs that run a command "
                  "for their signature.")};
    QCommandLineOption sign{QStringLiteral("sign"),
                            translate("CommandLine",
                                      "Signs the live signature file as the window's OK does, when the stored settings "
                                      "enable it; changes nothing when they do not. For timers.")};
    QCommandLineOption notify{QStringLiteral("notify"),
                              translate("CommandLine",
                                        "Shows one quotation, picked as --print picks it, as a desktop notification. "
                                        "For the autostart entry at login.")};
    QCommandLineOption notifyFailure{
        QStringLiteral("notify-failure"),
        translate("CommandLine",
                  "With --sign: also shows what went wrong as a desktop notification. For the timer, which no "
                  "terminal shows.")};
    QCommandLineOption list{
        {QStringLiteral("f"), QStringLiteral("list")},
        translate("CommandLine", "Lists the sources and the share of the picks each gets, one a line: the percentage, "
                                 "then the path, and a folder's files indented below it. Picks nothing.")};
    QCommandLineOption find{{QStringLiteral("m"), QStringLiteral("find")},
                            translate("CommandLine",
                                      "Prints every quotation of the sources that the regular expression <pattern> "
                                      "matches, each followed by a line \"%\", with a line \"(PATH)\" and a line \"%\" "
                                      "for each file on stderr. Ends with 0 when one matched, 1 when none did."),
                            QStringLiteral("pattern")};
    QCommandLineOption ignoreCase{{QStringLiteral("i"), QStringLiteral("ignore-case")},
                                  translate("CommandLine", "With --find: matches capital and small letters alike.")};
    QCommandLineOption showFile{
        {QStringLiteral("c"), QStringLiteral("show-file")},
        translate("CommandLine", "With --print: prints a line \"(PATH)\", the file the quotation came from, and a "
                                 "line \"%\" before it.")};
    QCommandLineOption even{{QStringLiteral("e"), QStringLiteral("even")},
                            translate("CommandLine",
                                      "Gives every source the same share of the picks, whatever its size; a percentage "
                                      "given still counts.")};
    QCommandLineOption quotes{QStringLiteral("quotes"),
                              translate("CommandLine",
                                        "Picks from <file> instead of the usual quote file. <file> may be a folder of "
                                        "quote files; give the option again to pick from several."),
                              QStringLiteral("file")};
    QCommandLineOption maxLines{QStringLiteral("max-lines"),
                                translate("CommandLine", "Picks only among the quotations of at most <n> lines."),
                                QStringLiteral("n")};
    QCommandLineOption maxChars{QStringLiteral("max-chars"),
                                translate("CommandLine", "Picks only among the quotations of at most <n> characters."),
                                QStringLiteral("n")};
    QCommandLineOption shortOnes{{QStringLiteral("s"), QStringLiteral("short")},
                                 translate("CommandLine",
                                           "Picks only among the short quotations, as fortune's -s: those of at most "
                                           "<n> bytes (-n, 160 without it), counted as fortune counts them, in the "
                                           "file and with the line break that ends the last line.")};
    QCommandLineOption longOnes{{QStringLiteral("l"), QStringLiteral("long")},
                                translate("CommandLine",
                                          "Picks only among the long quotations, as fortune's -l: those of more than "
                                          "<n> bytes (-n, 160 without it).")};
    QCommandLineOption boundary{QStringLiteral("n"),
                                translate("CommandLine",
                                          "With --short or --long: the most bytes of a short quotation, 160 without "
                                          "it."),
                                QStringLiteral("n")};
    QCommandLineOption offensive{{QStringLiteral("o"), QStringLiteral("offensive")},
                                 translate("CommandLine",
                                           "Takes fortune's offensive collections, as fortune's -o: without sources, "
                                           "its folder off/; for each source named, the one of that name in off/.")};
    QCommandLineOption all{{QStringLiteral("a"), QStringLiteral("all")},
                           translate("CommandLine",
                                     "Takes fortune's collections and its offensive ones, as fortune's -a: without "
                                     "sources, its folder and its folder off/; for each source named, the one of that "
                                     "name and the one in off/.")};
    QCommandLineOption wait{{QStringLiteral("w"), QStringLiteral("wait")},
                            translate("CommandLine",
                                      "With --print: waits after the quotation, as fortune's -w, a second for every 20 "
                                      "bytes of it and 6 seconds at least, so that it can be read before the screen "
                                      "clears.")};
    QCommandLineOption noRecoding{QStringLiteral("u"),
                                  translate("CommandLine",
                                            "With --print or --find: taken as fortune's -u; the text is UTF-8 "
                                            "whatever the language setting.")};
    QCommandLineOption repeats{
        QStringLiteral("repeats"),
        translate("CommandLine", "Lets this run pick a quotation again that one of the last ten picks showed.")};
    QCommandLineOption pick{
        QStringLiteral("pick"),
        translate("CommandLine", "even: every quotation the same chance; bytes: a random byte, and the quotation "
                                 "after it. Without it, even for collections, paragraphs and LF quote files, bytes "
                                 "for the quote format."),
        QStringLiteral("rule")};
    QCommandLineOption base{
        QStringLiteral("base"),
        translate("CommandLine", "With --signature: takes <file> as the base file instead of the stored \"Base File\" "
                                 "(or ~/.signature while no Base File is set)."),
        QStringLiteral("file")};
    QCommandLineOption dashes{
        QStringLiteral("dashes"),
        whole(translate("CommandLine", "With --signature: begins the signature with exactly one \"-- \" line, the base "
                                       "file's own or one added. For mail programs that add none."))};
    QCommandLineOption noDashes{
        QStringLiteral("no-dashes"),
        whole(translate("CommandLine",
                        "With --signature: leaves out a \"-- \" line that begins the base file. For mail "
                        "programs that add their own."))};

    QList<QCommandLineOption> own() const
    {
        return {help,     version,    print,    signature,  sign,     list,     find,      notify,   quotes,
                even,     maxLines,   maxChars, shortOnes,  longOnes, boundary, offensive, all,      pick,
                showFile, ignoreCase, wait,     noRecoding, repeats,  base,     dashes,    noDashes, notifyFailure};
    }

    // Returns the long names of the options that --help lists.
    QStringList addTo(QCommandLineParser &parser) const
    {
        QStringList listed;
        // Qt's window options are single-dash words (-platform, -style).
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.setApplicationDescription(
            translate("CommandLine",
                      "Shows a random quotation and signs your e-mail with it. Without options, opens the window; the "
                      "options below need no display."));
        for (const QCommandLineOption &option : own()) {
            parser.addOption(option);
            for (const QString &name : option.names()) {
                if (name.size() > 1)
                    listed << name;
            }
        }
        // Its folder is looked up for --help only.
        parser.addPositionalArgument(
            QStringLiteral("sources"),
            !described
                ? QString()
                : translate(
                      "CommandLine",
                      "Quote files and folders to pick from, as fortune takes them, after those of --quotes: a name that "
                      "is no file here is looked up in %1, then in its off/ folder, de/zitate as riddles; the word all "
                      "is the whole folder. Each may have its share of the picks before it: 30% riddles 70% literature, "
                      "or 30%riddles. The rest of 100% goes to the sources without one, by their numbers of quotations.")
                      .arg(FortuneFolder::path()),
            translate("CommandLine", "[[N%] source...]"));
        addWindowSystemOptions(parser);
        return listed;
    }
};

// fortune's letters as getopt takes them: several behind one dash (-os),
// and the value of -m or -n glued to its letter (-n80). Qt's parser takes
// a word behind one dash as one option, as Qt's own are (-platform), so
// such a word is split here into the letters it stands for, unless it is
// the name of an option. Arguments after "--", and the values of options,
// are left as they are.
QStringList lettersApart(const QStringList &arguments, const Options &options)
{
    static const QString flagLetters = QStringLiteral("acefilosuw");
    static const QString valueLetters = QStringLiteral("mn");
    QSet<QString> flags;
    QSet<QString> withValue;
    for (const QCommandLineOption &option : options.own()) {
        for (const QString &name : option.names())
            (option.valueName().isEmpty() ? flags : withValue).insert(name);
    }
    for (const char *name : windowOptionsWithValue)
        withValue.insert(QString::fromLatin1(name));
    for (const char *name : windowFlags)
        flags.insert(QString::fromLatin1(name));

    QStringList apart;
    bool valueNext = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (i == 0 || valueNext || !argument.startsWith(QLatin1Char('-')) || argument.size() < 2) {
            apart << argument;
            valueNext = false;
            continue;
        }
        if (argument == QLatin1String("--")) {
            apart << arguments.mid(i);
            break;
        }
        const QString word = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const QString name = word.section(QLatin1Char('='), 0, 0);
        if (argument.startsWith(QLatin1String("--")) || flags.contains(name) || withValue.contains(name)) {
            apart << argument;
            valueNext = withValue.contains(name) && !word.contains(QLatin1Char('='));
            continue;
        }
        QStringList letters;
        for (qsizetype at = 0; at < word.size(); ++at) {
            const QChar letter = word.at(at);
            if (flagLetters.contains(letter)) {
                letters << QStringLiteral("-") + letter;
                continue;
            }
            if (!valueLetters.contains(letter)) {
                // No word of fortune's letters: the parser says so.
                letters = QStringList{argument};
                break;
            }
            letters << QStringLiteral("-") + letter;
            if (at + 1 < word.size())
                letters << word.mid(at + 1);
            else
                valueNext = true;
            break;
        }
        apart << letters;
    }
    return apart;
}

// The number of single-letter changes, swaps of two neighbours among them,
// that turn one word into the other.
int editDistance(const QString &from, const QString &to)
{
    const int rows = int(from.size()) + 1;
    const int columns = int(to.size()) + 1;
    QList<int> distance(rows * columns);
    for (int i = 0; i < rows; ++i)
        distance[i * columns] = i;
    for (int j = 0; j < columns; ++j)
        distance[j] = j;
    for (int i = 1; i < rows; ++i) {
        for (int j = 1; j < columns; ++j) {
            const int cost = from.at(i - 1) == to.at(j - 1) ? 0 : 1;
            int best = std::min({distance[(i - 1) * columns + j] + 1, distance[i * columns + j - 1] + 1,
                                 distance[(i - 1) * columns + j - 1] + cost});
            if (i > 1 && j > 1 && from.at(i - 1) == to.at(j - 2) && from.at(i - 2) == to.at(j - 1))
                best = std::min(best, distance[(i - 2) * columns + j - 2] + 1);
            distance[i * columns + j] = best;
        }
    }
    return distance.constLast();
}

// The option that a mistyped one most likely meant: the nearest of those
// listed, within two changes and less than half the word; else empty.
QString nearestOption(const QString &typed, const QStringList &listed)
{
    QString nearest;
    int nearestDistance = 3;
    for (const QString &name : listed) {
        const int distance = editDistance(typed.toLower(), name);
        if (distance < nearestDistance && 2 * distance < name.size()) {
            nearest = name;
            nearestDistance = distance;
        }
    }
    return nearest;
}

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
               || isSet(options.find) || isSet(options.notify);
    }

    // The number given with --max-lines, the last one given counting; 0
    // when it is none.
    int maxLines() const { return numberOf(options.maxLines); }
    int maxChars() const { return numberOf(options.maxChars); }
    // The number given with -n, or 160; -1 when it is none.
    qint64 lengthBoundary() const
    {
        if (!isSet(options.boundary))
            return PickOptions().lengthBoundary;
        bool ok = false;
        const qint64 number = parser.value(options.boundary).toLongLong(&ok);
        return ok ? number : -1;
    }
    Offensive offensive() const
    {
        return isSet(options.offensive) ? Offensive::Only : isSet(options.all) ? Offensive::Both : Offensive::Usual;
    }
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
    // For a source found nowhere: the places it was looked for.
    QString notFound;
    QRegularExpression pattern;
};

// What is wrong with a command line that parsed, or empty text.
QString CommandLine::Parsed::usageProblem() const
{
    const int modes = int(isSet(options.print)) + int(isSet(options.signature)) + int(isSet(options.sign));
    if (modes > 1)
        return translate("CommandLine", "--print, --signature and --sign go one at a time");
    if (int(isSet(options.list)) + int(isSet(options.find)) + modes > 1)
        return translate("CommandLine", "--list and --find go alone, without another mode");
    for (const QCommandLineOption &option : {options.base, options.dashes, options.noDashes}) {
        if (isSet(option) && !isSet(options.signature))
            return translate("CommandLine", "--%1 goes with --signature only").arg(option.names().constFirst());
    }
    if (isSet(options.notify)
        && (isSet(options.print) || isSet(options.signature) || isSet(options.sign) || isSet(options.list)
            || isSet(options.find)))
        return translate("CommandLine", "--notify goes alone, without another mode");
    if (isSet(options.notifyFailure) && !isSet(options.sign))
        return translate("CommandLine", "--notify-failure goes with --sign only");
    if (isSet(options.showFile) && !isSet(options.print))
        return translate("CommandLine", "--show-file goes with --print only");
    if (isSet(options.ignoreCase) && !isSet(options.find))
        return translate("CommandLine", "--ignore-case goes with --find only");
    if (isSet(options.wait) && !isSet(options.print))
        return translate("CommandLine", "--wait goes with --print only");
    if (isSet(options.noRecoding) && !isSet(options.print) && !isSet(options.find))
        return translate("CommandLine", "-u goes with --print or --find only");
    if (isSet(options.shortOnes) && isSet(options.longOnes))
        return translate("CommandLine", "--short and --long go one at a time");
    if (isSet(options.offensive) && isSet(options.all))
        return translate("CommandLine", "--offensive and --all go one at a time");
    if (isSet(options.boundary) && !isSet(options.shortOnes) && !isSet(options.longOnes))
        return translate("CommandLine", "-n goes with --short or --long only");
    if (isSet(options.boundary) && lengthBoundary() < 0)
        return translate("CommandLine", "-n needs a whole number of bytes, 0 or more");
    if (isSet(options.dashes) && isSet(options.noDashes))
        return translate("CommandLine", "--dashes and --no-dashes go one at a time");
    for (const QCommandLineOption &option : {options.quotes, options.base}) {
        if (parser.values(option).contains(QString()))
            return translate("CommandLine", "--%1 needs a file name").arg(option.names().constFirst());
    }
    if (isSet(options.maxLines) && maxLines() < 1)
        return translate("CommandLine", "--max-lines needs a whole number of lines, 1 or more");
    if (isSet(options.maxChars) && maxChars() < 1)
        return translate("CommandLine", "--max-chars needs a whole number of characters, 1 or more");
    if (isSet(options.pick) && parser.value(options.pick) != QLatin1String("even")
        && parser.value(options.pick) != QLatin1String("bytes"))
        return translate("CommandLine", "--pick takes even or bytes");
    if (isSet(options.find) && !pattern.isValid())
        return translate("CommandLine", "--find: \"%1\" is no regular expression: %2")
            .arg(parser.value(options.find), pattern.errorString());
    return QString();
}

QString CommandLine::Parsed::readSources()
{
    // The share given last, and its argument as the user wrote it.
    std::optional<double> percent;
    QString percentGiven;
    QStringList arguments = parser.positionalArguments();
    // Without a source named, -o and -a stand for fortune's folders.
    if (arguments.isEmpty() && offensive() != Offensive::Usual)
        arguments << QString::fromLatin1(allCollections);
    for (const QString &argument : std::as_const(arguments)) {
        const std::optional<ShareGiven> given = shareGiven(argument);
        QString name = argument;
        if (given) {
            if (percent)
                break;
            bool whole = false;
            static_cast<void>(given->digits.toInt(&whole));
            if (!whole)
                return translate("CommandLine", "The share %1 is too large to be a number; a share is from 0% to 100%")
                    .arg(argument.left(argument.size() - given->name.size()));
            percent = given->number.toDouble();
            percentGiven = argument;
            name = given->name.toString();
            if (name.isEmpty())
                continue;
        }
        const NamedSource named = lookUpSource(name, offensive());
        if (named.paths.isEmpty()) {
            // Kept by its name here, so that the shares are checked as
            // given; the run then fails naming the places looked in.
            if (notFound.isEmpty()) {
                QStringList places;
                for (const QString &place : named.searched)
                    places << runtime::nativePath(place);
                notFound = translate("CommandLine", "No quote file or folder named %1: looked for %2")
                               .arg(name, places.join(QLatin1String(", ")));
            }
            namedSources << QuoteSources::Source{named.searched.value(0), percent};
        } else if (named.paths.size() > 1 && percent) {
            return translate("CommandLine", "--all makes %1 two collections, %2 and %3: give each its own share")
                .arg(name, runtime::nativePath(named.paths.at(0)), runtime::nativePath(named.paths.at(1)));
        } else {
            for (const QString &path : named.paths)
                namedSources << QuoteSources::Source{path, percent};
        }
        percent.reset();
    }
    if (percent)
        return translate("CommandLine", "The share %1 has no source after it").arg(percentGiven);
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
    if (isSet(options.shortOnes))
        pick.length = PickOptions::Length::Short;
    else if (isSet(options.longOnes))
        pick.length = PickOptions::Length::Long;
    pick.lengthBoundary = lengthBoundary();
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
    // The modes stop at a name found nowhere, naming every place looked in;
    // the window shows what it fails on in its own way.
    if (guarded([&] {
            if (!notFound.isEmpty())
                throw runtime::Failure(notFound);
            sources = quoteSources();
        })
        != successStatus)
        return failureStatus;
    if (isSet(options.print))
        return print(PrintOptions{sources, isSet(options.showFile), isSet(options.wait)});
    if (isSet(options.notify))
        return notify(NotifyOptions{sources});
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
    return sign(SignOptions{sources, isSet(options.notifyFailure) ? notifyFailure : SignOptions{}.failed});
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
    const QStringList listed = parsed.options.addTo(parsed.parser);
    if (!parsed.parser.parse(lettersApart(given, parsed.options))) {
        parsed.problem = parsed.parser.errorText();
        const QStringList unknown = parsed.parser.unknownOptionNames();
        const QString nearest = unknown.size() == 1 ? nearestOption(unknown.constFirst(), listed) : QString();
        if (!nearest.isEmpty())
            parsed.problem += QLatin1Char('\n') + translate("CommandLine", "Did you mean --%1?").arg(nearest);
        return;
    }
    if (parsed.isSet(parsed.options.find)) {
        parsed.pattern.setPattern(parsed.parser.value(parsed.options.find));
        // fortune's ^ and $ match at every line of a quotation.
        QRegularExpression::PatternOptions patternOptions = QRegularExpression::MultilineOption;
        if (parsed.isSet(parsed.options.ignoreCase))
            patternOptions |= QRegularExpression::CaseInsensitiveOption;
        parsed.pattern.setPatternOptions(patternOptions);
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

bool CommandLine::needsApplication() const
{
    const Parsed &parsed = *m_parsed;
    return showsParsedTexts() || parsed.isSet(parsed.options.notify) || parsed.isSet(parsed.options.sign)
           || parsed.isSet(parsed.options.wait);
}

int CommandLine::run() const
{
    const Parsed &parsed = *m_parsed;
    if (!parsed.problem.isEmpty()) {
        runtime::StandardError::writeMessage(parsed.problem);
        runtime::StandardError::writeLine(translate("CommandLine", "Try \"tellomir --help\" for the options."));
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
