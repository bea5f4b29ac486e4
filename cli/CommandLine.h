// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteSources.h"

#include <QStringList>

#include <functional>
#include <memory>

// The program's command line: the modes for mail programs, timers and
// scripts, which need no display, and, without options, the window.
//
// This face links the core libraries and Qt Core alone. The window lives in
// a library of its own beside the program, which the program file loads
// only when no mode was asked for, so that --print starts as fast as a C
// program and runs where no display exists.
namespace cli {

// The program's arguments as text, each file name's bytes kept.
QStringList argumentsOf(int argc, char **argv);

class CommandLine
{
public:
    // arguments: the program's, its own name first. Parsed and checked
    // here; nothing runs yet.
    explicit CommandLine(const QStringList &arguments);
    ~CommandLine();
    CommandLine(const CommandLine &) = delete;
    CommandLine &operator=(const CommandLine &) = delete;

    // Whether the command line asks for the window: no mode, and nothing
    // wrong with it.
    bool wantsWindow() const;

    // Whether run() shows texts that the parse wrote: --help, or the report
    // of a command line that cannot be used. They are in the user's language
    // only when parsed with the catalogue installed.
    bool showsParsedTexts() const;

    // Whether run() needs the application object from its start, not only
    // for its first text: for --help and the report of a command line that
    // cannot be used (see showsParsedTexts()), and for the modes that wait
    // or talk to the desktop: --notify (the session bus), --sign (a timer's
    // run, which writes files under locks) and --print --wait.
    bool needsApplication() const;

    // Runs what the command line asks for other than the window, with an
    // application object in place or awaited (runtime::Application): a
    // mode, --help, --version, or the report of a command line that cannot
    // be used. Returns the exit status: 0 on success, 1 when an operation
    // failed (one line on stderr says what and on which file), 2 for a
    // command line that cannot be used.
    int run() const;

    // The window: hands the sources to pick from to window, which runs it
    // and returns its exit status. A source that cannot be looked up is
    // reported as the modes report it, and the window never starts.
    using Window = std::function<int(const QuoteSources &sources)>;
    int runWindow(const Window &window) const;

private:
    struct Parsed;
    std::unique_ptr<Parsed> m_parsed;
};

} // namespace cli
