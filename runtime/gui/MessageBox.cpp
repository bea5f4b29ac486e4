// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace runtime {

namespace {
MessageBox::Hook &hook()
{
    // Starts empty, so show() opens real boxes until setHook() fills it.
    static MessageBox::Hook installed;
    return installed;
}

void show(MessageBox::Kind kind, QWidget *parent, const QString &text)
{
    // With a hook installed, no QMessageBox is built, and the hook is not told the parent.
    if (hook()) {
        hook()(kind, text);
        return;
    }
    QMessageBox box(kind == MessageBox::Kind::Warning ? QMessageBox::Warning : QMessageBox::Critical,
                    QStringLiteral("Tellomir"), text, QMessageBox::Ok, parent);
    box.exec();
}
} // namespace

void MessageBox::warning(QWidget *parent, const QString &text)
{
    show(Kind::Warning, parent, text);
}

void MessageBox::error(QWidget *parent, const QString &text)
{
    show(Kind::Error, parent, text);
}

// Replaces the earlier hook; an empty one brings the real boxes back.
void MessageBox::setHook(Hook installed)
{
    hook() = std::move(installed);
}

} // namespace runtime
