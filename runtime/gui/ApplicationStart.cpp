// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicationStart.h"

#include "runtime/StandardError.h"
#include "runtime/Translations.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QList>

#include <cstdlib>

namespace runtime {

namespace {

// Starts the Qt application with a temporary message handler in place, so that a fatal message
// during the start ends the program with one line on stderr. Other messages are queued as
// HeldMessage entries while the QApplication constructor runs. Once it returns, startApplication
// puts the previous handler back, installs the translations, and then replays the queue in order
// through that handler.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

QList<HeldMessage> &heldMessages()
{
    static QList<HeldMessage> held;
    return held;
}

// Said while the application object is being made, before it can translate.
constexpr char translationContext[] = "ApplicationStart";
const char *const notSet = QT_TRANSLATE_NOOP("ApplicationStart", "%1 is not set");
const char *const setTo = QT_TRANSLATE_NOOP("ApplicationStart", "%1 is \"%2\"");
const char *const noDisplay =
    QT_TRANSLATE_NOOP("ApplicationStart", "No display could be opened for the window (%1, %2); without one, use "
                                          "\"tellomir --print\", \"tellomir --signature\" or \"tellomir --sign\"");

QString environmentShown(const char *name)
{
    const QString value = qEnvironmentVariable(name);
    // A variable that is set but empty is reported as not set too.
    if (value.isEmpty())
        return Translations::translate(translationContext, notSet).arg(QLatin1String(name));
    // Both values go in through one arg call, so a "%1" or "%2" inside the variable's value is
    // left as it is.
    return Translations::translate(translationContext, setTo).arg(QLatin1String(name), value);
}

QString noDisplayMessage()
{
    return Translations::translate(translationContext, noDisplay)
        .arg(environmentShown("DISPLAY"), environmentShown("WAYLAND_DISPLAY"));
}

// A fatal message while the application object is made comes from the
// platform plugin; after it Qt would abort. Nothing of the program has run
// yet, so ending here loses nothing.
void holdingHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        const bool platform = text.contains(QLatin1String("platform plugin"));
        // simplified() turns line breaks into spaces, so any other fatal text stays one line too.
        StandardError::writeLine(platform ? noDisplayMessage() : text.simplified());
        std::_Exit(1);
    }
    // The category is copied because the context only lends its pointer; file, line and function
    // are not kept.
    heldMessages().append({type, QByteArray(context.category), text});
}

} // namespace

std::unique_ptr<QApplication> startApplication(int &argc, char **argv)
{
    const QtMessageHandler previous = qInstallMessageHandler(holdingHandler);
    auto application = std::make_unique<QApplication>(argc, argv);
    // Restored before the replay: under holdingHandler the replayed messages would just be queued
    // again.
    qInstallMessageHandler(previous);
    Translations::install();
    const QList<HeldMessage> held = std::exchange(heldMessages(), {});
    for (const HeldMessage &message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr,
                                         message.category.isEmpty() ? nullptr : message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    return application;
}

} // namespace runtime
