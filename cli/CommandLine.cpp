// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "MailText.h"
#include "QuoteFile.h"
#include "QuotePicker.h"
#include "Failure.h"
#include "Files.h"
#include "Random.h"
#include "SettingsStore.h"
#include "StandardError.h"
#include "StandardOutput.h"
#include "UserPaths.h"
#include "WindowLibrary.h"
#include "StoredSettings.h"
#include "SignatureFiles.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <new>

namespace {

constexpr int failureStatus = 1;
constexpr int usageStatus = 2;

QString tr(const char *text)
{
    return QCoreApplication::translate("CommandLine", text);
}

void errorLine(const QString &message)
{
    runtime::StandardError::writeLine(QLatin1String("tellomir: ") + message);
}

int usageError(const QString &message)
{
    errorLine(message);
    runtime::StandardError::writeLine(tr("Try \"tellomir --help\" for the options."));
    return usageStatus;
}

// Qt's own options for the window (-platform, -style, -display and the
// like), which the application object takes from the arguments. Accepted and
// left alone here, so that they keep working as they did before the program
// had options of its own; hidden from --help.
void addWindowSystemOptions(QCommandLineParser &parser)
{
    static const char *const withValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                            "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                                            "style", "stylesheet", "display", "geometry", "title",
                                            "name", "visual", "qmljsdebugger"};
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

QByteArray pick()
{
    runtime::Random random;
    return QuotePicker::GetQuote(QuoteFile::path(), random);
}

QString storedPath(runtime::SettingsStore &store, QLatin1String key, QLatin1String defaultPath)
{
    return runtime::resolveSettingPath(store.get(key, defaultPath));
}

void print()
{
    runtime::StandardOutput::write(MailText::quotation(pick()));
}

// The base file is read before the pick, and everything is built before the
// first byte goes out: a failure prints nothing on stdout, so a mail program
// never takes half a signature.
void signature(const QString &basePathGiven)
{
    QString basePath = basePathGiven;
    if (basePath.isEmpty()) {
        runtime::SettingsStore store;
        basePath = storedPath(store, StoredSettings::BaseFile, StoredSettings::defaultBaseFile);
    }
    const QByteArray base = runtime::readWholeFile(basePath);
    runtime::StandardOutput::write(MailText::signature(base, pick()));
}

// The main window's OK with the stored settings: the same update, with the
// same guards, or nothing at all when the feature is off.
void sign()
{
    runtime::SettingsStore store;
    const qint16 enable = StoredSettings::sigQuotes(store);
    if (enable == 0)
        return;
    const SignatureSettings settings{enable, store.get(StoredSettings::BaseFile, StoredSettings::defaultBaseFile),
                                     store.get(StoredSettings::SigFile, StoredSettings::defaultSigFile)};
    SignatureFiles::update(settings, pick());
}

template <typename Operation>
int guarded(Operation &&operation)
{
    try {
        operation();
        return 0;
    } catch (const runtime::Failure &failure) {
        errorLine(failure.message());
    } catch (const std::bad_alloc &) {
        errorLine(tr("Out of memory"));
    }
    return failureStatus;
}

} // namespace

int CommandLine::run(int &argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // Qt's window options are single-dash words (-platform, -style).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        tr("Shows a random quotation and signs your e-mail with it. Without options, opens the window; the "
           "options below need no display."));
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        tr("Shows these options and ends."));
    const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                           tr("Shows the program's version and ends."));
    const QCommandLineOption printOption(QStringLiteral("print"), tr("Prints one quotation, picked as the window "
                                                                     "picks it, as UTF-8 text."));
    const QCommandLineOption signatureOption(
        QStringLiteral("signature"),
        tr("Prints the whole signature: the base file, then one quotation. For mail programs that run a command "
           "for their signature."));
    const QCommandLineOption signOption(QStringLiteral("sign"),
                                        tr("Signs the live signature file as the window's OK does, when the stored "
                                           "settings enable it; changes nothing when they do not. For timers."));
    const QCommandLineOption quotesOption(QStringLiteral("quotes"),
                                          tr("Picks from <file> instead of the usual quote file."),
                                          QStringLiteral("file"));
    const QCommandLineOption baseOption(QStringLiteral("base"),
                                        tr("With --signature: takes <file> as the base file instead of the stored "
                                           "\"Base File\"."),
                                        QStringLiteral("file"));
    for (const QCommandLineOption &option :
         {helpOption, versionOption, printOption, signatureOption, signOption, quotesOption, baseOption})
        parser.addOption(option);
    addWindowSystemOptions(parser);

    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return usageError(tr("Unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst()));

    if (parser.isSet(helpOption)) {
        // The usage line names the program by its file, which only the
        // application object knows.
        const QCoreApplication application(argc, argv);
        return guarded([&parser] { runtime::StandardOutput::write(parser.helpText().toUtf8()); });
    }
    if (parser.isSet(versionOption))
        return guarded([] { runtime::StandardOutput::write(QByteArrayLiteral("tellomir " TELLOMIR_VERSION "\n")); });

    const int modes = int(parser.isSet(printOption)) + int(parser.isSet(signatureOption)) + int(parser.isSet(signOption));
    if (modes > 1)
        return usageError(tr("--print, --signature and --sign go one at a time"));
    if (parser.isSet(baseOption) && !parser.isSet(signatureOption))
        return usageError(tr("--base goes with --signature only"));
    for (const QCommandLineOption &option : {quotesOption, baseOption}) {
        if (parser.isSet(option) && parser.value(option).isEmpty())
            return usageError(tr("--%1 needs a file name").arg(option.names().constFirst()));
    }
    const QString quoteFile =
        parser.isSet(quotesOption) ? runtime::resolveCommandLinePath(parser.value(quotesOption)) : QString();

    if (modes == 0) {
        int status = failureStatus;
        guarded([&] { status = WindowLibrary::run(&argc, argv, quoteFile); });
        return status;
    }

    const QCoreApplication application(argc, argv);
    QuoteFile::choose(quoteFile);
    if (parser.isSet(printOption))
        return guarded(print);
    if (parser.isSet(signatureOption)) {
        const QString basePath =
            parser.isSet(baseOption) ? runtime::resolveCommandLinePath(parser.value(baseOption)) : QString();
        return guarded([&basePath] { signature(basePath); });
    }
    return guarded(sign);
}
