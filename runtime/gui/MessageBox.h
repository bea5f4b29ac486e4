// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace runtime {

// The program's modal message boxes, all titled "Tellomir". Tests install a
// hook that receives each box in place of showing it.
namespace MessageBox {
enum class Kind { Warning, Error };
using Hook = std::function<void(Kind kind, const QString &text)>;

// Exclamation icon, one OK button; returns when dismissed.
void warning(QWidget *parent, const QString &text);
// The error report's box: critical icon, one OK button.
void error(QWidget *parent, const QString &text);

void setHook(Hook hook);
} // namespace MessageBox

} // namespace runtime
