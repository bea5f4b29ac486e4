// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include "runtime/Translations.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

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

// A build whose sanitizers check the process as it ends (for leaks, say).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TELLOMIR_CHECKED_AT_END
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TELLOMIR_CHECKED_AT_END
#endif
#endif

int Application::finish(int status)
{
#ifndef TELLOMIR_CHECKED_AT_END
    if (!m_application && !QCoreApplication::instance() && std::fflush(nullptr) == 0)
        ::_exit(status);
#endif
    return status;
}

} // namespace runtime
