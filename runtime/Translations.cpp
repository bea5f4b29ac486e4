// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translations.h"

#include "runtime/Application.h"
#include "runtime/Failure.h"
#include "runtime/ProgramFolder.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cerrno>
#include <memory>

namespace runtime {

namespace {

struct Catalogues
{
    // The program's own, and Qt's (its command-line parser's usage lines,
    // its dialogs' buttons); each loaded or empty.
    const QTranslator *program = nullptr;
    const QTranslator *qt = nullptr;
    std::unique_ptr<QTranslator> programKept;
    std::unique_ptr<QTranslator> qtKept;
};

// A translator that holds no catalogue is kept all the same, never
// destroyed while the application object lives: its destruction would ask
// for the lock under which the first text is looked up.
std::unique_ptr<QTranslator> loaded(const QString &name, const QString &folder, bool *found)
{
    auto translator = std::make_unique<QTranslator>();
    *found = !folder.isEmpty() && translator->load(QLocale::system(), name, QStringLiteral("_"), folder);
    return translator;
}

// Loaded once: the locale is the process's from its start.
const Catalogues &catalogues()
{
    static const Catalogues kept = [] {
        Catalogues c;
        bool found = false;
        c.programKept = loaded(QStringLiteral("tellomir"), Translations::folder(), &found);
        c.program = found ? c.programKept.get() : nullptr;
        // Only beside a translation of the program's own: Qt's words in
        // a program that speaks English stay English.
        if (c.program) {
            c.qtKept = loaded(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath), &found);
            c.qt = found ? c.qtKept.get() : nullptr;
        }
        return c;
    }();
    return kept;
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

// The catalogues as the application object asks them, loaded the first
// time a text is looked up: a run that writes no message reads none.
class OnFirstText : public QTranslator
{
public:
    QString translate(const char *context, const char *text, const char *disambiguation, int n) const override
    {
        // Loading Qt's catalogue may look a text up itself: that one stays
        // as written.
        static thread_local bool loading = false;
        if (loading)
            return QString();
        loading = true;
        const Catalogues &loaded = catalogues();
        loading = false;
        // The program's own before Qt's.
        for (const QTranslator *translator : {loaded.program, loaded.qt}) {
            if (!translator)
                continue;
            QString translated = translator->translate(context, text, disambiguation, n);
            if (!translated.isNull())
                return translated;
        }
        return QString();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

void Translations::install()
{
    static OnFirstText translator;
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::installTranslator(&translator);
}

QString Translations::translate(const char *context, const char *text, const char *disambiguation, int n)
{
    // The first text reads the catalogues, and may make the application
    // object: neither may change the errno of the failure it tells.
    const int error = errno;
    Application::ensure();
    QString translated;
    if (QCoreApplication::instance()) {
        translated = QCoreApplication::translate(context, text, disambiguation, n);
    } else {
        if (const QTranslator *program = catalogues().program)
            translated = program->translate(context, text, disambiguation, n);
        if (translated.isNull())
            translated = QString::fromUtf8(text);
    }
    errno = error;
    return translated;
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
