// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include "runtime/Translations.h"

#include <QCoreApplication>

#include <cerrno>

namespace runtime {

namespace {
// The holder of main's run, while it lasts.
Application *&awaiting()
{
    static Application *holder = nullptr;
    return holder;
}
} // namespace

Application::Application(int &argc, char **argv)
    : m_argc(argc)
    , m_argv(argv)
{
    awaiting() = this;
}

Application::~Application()
{
    // Nothing that its destruction looks up makes another.
    awaiting() = nullptr;
    m_application.reset();
}

void Application::ensure()
{
    Application *holder = awaiting();
    if (!holder || holder->m_application || QCoreApplication::instance())
        return;
    const int error = errno;
    holder->m_application = std::make_unique<QCoreApplication>(holder->m_argc, holder->m_argv);
    Translations::install();
    errno = error;
}

} // namespace runtime
