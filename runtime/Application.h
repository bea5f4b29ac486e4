// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

class QCoreApplication;

namespace runtime {

// The command line's application object, made at its first need: a text
// to look up (Translations::translate), a system reason (systemReason), the
// program's own file where the system does not tell it. Making one reads
// the locale and sets up Qt's event machinery, a good part of the cost of
// a run; a run that says nothing, as a mail program's --print or
// --signature, never makes it.
//
// main() holds one on its stack for a run of the command line, and the
// application object it makes goes with it at the end of main. Without
// one, as in the window, which makes its own application object, ensure()
// does nothing.
class Application
{
public:
    // argc and argv: main's, kept for the application object.
    Application(int &argc, char **argv);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // Makes the awaited application object, if none exists yet, and
    // installs the catalogues in it. errno stays as it was, so that the
    // reason of a failure is still at hand after its text.
    static void ensure();

    // The end of main's run, with its status. Where no application object
    // was made, all the run had to write is written and closed by now, and
    // the rest of the teardown (the destructors of Qt's and the C++
    // library's statics, the unmapping of their libraries) changes nothing
    // outside the process: the process ends at once, stdio flushed. Else,
    // and in a build whose sanitizers check the process at its end, the
    // status is given back for main to return.
    int finish(int status);

private:
    int &m_argc;
    char **m_argv;
    std::unique_ptr<QCoreApplication> m_application;
};

} // namespace runtime
