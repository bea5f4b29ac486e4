// SPDX-License-Identifier: GPL-3.0-or-later
// The notification library's entry: one call of the desktop's notification
// service over the session bus.
#include "cli/notify/NotifyEntry.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace {

struct Text
{
    Q_DECLARE_TR_FUNCTIONS(Notification)
};

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
// A desktop that shows no answer soon has none to give: a login's
// notification waits no longer than this.
constexpr int answerMilliseconds = 10000;

QDBusMessage call(const QDBusConnection &bus, const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, objectPath, service, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, answerMilliseconds);
}

// A service that takes markup in the body reads "<", ">" and "&" as its
// own; one that does not shows them as they are.
QString bodyFor(const QDBusConnection &bus, const QString &body)
{
    const QDBusMessage capabilities = call(bus, QStringLiteral("GetCapabilities"));
    const bool markup = capabilities.type() == QDBusMessage::ReplyMessage && !capabilities.arguments().isEmpty()
                        && capabilities.arguments().constFirst().toStringList().contains(QLatin1String("body-markup"));
    return markup ? body.toHtmlEscaped() : body;
}

bool refuse(QString *problem, const QString &why)
{
    if (problem)
        *problem = Text::tr("No desktop notification service answers on the session bus: %1").arg(why);
    return false;
}

} // namespace

bool tellomir_notify(const QString &summary, const QString &body, int urgency, QString *problem)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return refuse(problem, bus.lastError().message());
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(urgency)));
    // The desktop groups the notification under the program's menu entry.
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral(TELLOMIR_APP_ID));
    const QDBusMessage reply = call(bus, QStringLiteral("Notify"),
                                    {QStringLiteral("Tellomir"), uint(0), QStringLiteral(TELLOMIR_APP_ID), summary,
                                     bodyFor(bus, body), QStringList(), hints, int(-1)});
    if (reply.type() != QDBusMessage::ReplyMessage)
        return refuse(problem, reply.errorMessage());
    return true;
}
