// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translations.h"

#include "runtime/Failure.h"
#include "runtime/ProgramFolder.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace runtime {

namespace {

struct Catalogues
{
    // The program's own, and Qt's (its command-line parser's usage lines,
    // its dialogs' buttons); each loaded or empty.
    std::unique_ptr<QTranslator> program;
    std::unique_ptr<QTranslator> qt;
};

std::unique_ptr<QTranslator> loaded(const QString &name, const QString &folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (folder.isEmpty() || !translator->load(QLocale::system(), name, QStringLiteral("_"), folder))
        return nullptr;
    return translator;
}

// Loaded once: the locale is the process's from its start.
const Catalogues &catalogues()
{
    static const Catalogues found = [] {
        Catalogues c;
        c.program = loaded(QStringLiteral("tellomir"), Translations::folder());
        // Only beside a translation of the program's own: Qt's words in
        // a program that speaks English stay English.
        if (c.program)
            c.qt = loaded(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        return c;
    }();
    return found;
}

// The words of Qt's command-line parser in --help and in its complaints,
// which the program's catalogues carry so that --help is whole in their
// language whether or not Qt's own catalogues are installed.
[[maybe_unused]] const char *const parserWords[] = {
    QT_TRANSLATE_NOOP("QCommandLineParser", "Usage: %1"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "[options]"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Options:"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Arguments:"),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown option '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown options: %1."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Missing value after '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unexpected value after '%1'."),
};

} // namespace

void Translations::install()
{
    for (QTranslator *translator : {catalogues().qt.get(), catalogues().program.get()}) {
        if (!translator)
            continue;
        // Installed last, looked up first: the program's own before Qt's.
        QCoreApplication::removeTranslator(translator);
        QCoreApplication::installTranslator(translator);
    }
}

QString Translations::translate(const char *context, const char *text)
{
    if (QCoreApplication::instance())
        return QCoreApplication::translate(context, text);
    if (const QTranslator *program = catalogues().program.get()) {
        const QString translated = program->translate(context, text);
        if (!translated.isNull())
            return translated;
    }
    return QString::fromUtf8(text);
}

QString Translations::folder()
{
    try {
        return ProgramFolder::path() + QLatin1String("/translations");
    } catch (const Failure &) {
        return QString();
    }
}

} // namespace runtime
