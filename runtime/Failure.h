// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>

namespace runtime {

// Whose words a failure is told in: the command line's, whose next steps
// name its options, or the window's, whose next steps are done on the
// desktop, in a file manager or a text editor.
enum class Face {
    CommandLine,
    Window,
};

// A run-time operation that failed. The logic libraries throw it; one place
// at the top of each handler turns it into the program's error report.
// The message says what failed and on which file.
class Failure : public std::exception
{
public:
    explicit Failure(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }
    // The same failure with a next step of each face's own.
    Failure(QString message, QString windowMessage)
        : m_message(std::move(message))
        , m_windowMessage(std::move(windowMessage))
        , m_utf8(m_message.toUtf8())
    {
    }
    // Defined in the runtime library, so that the class's type information
    // is the core's own, one in a process: the window, which links no core,
    // catches what the core throws by that one type.
    ~Failure() override;
    Failure(const Failure &) = default;
    Failure &operator=(const Failure &) = default;
    Failure(Failure &&) = default;
    Failure &operator=(Failure &&) = default;

    // The command line's words.
    const QString &message() const noexcept { return m_message; }
    const QString &message(Face face) const noexcept
    {
        return face == Face::Window && !m_windowMessage.isNull() ? m_windowMessage : m_message;
    }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QString m_windowMessage;
    QByteArray m_utf8;
};

} // namespace runtime
