// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace runtime {

// A desktop theme may give the application a style sheet (qt6ct does, for
// one). Its rules outrank what the program gives a control: a font set on
// the control loses to the sheet's font, and the sheet's background and
// colour replace the control's palette. A control's own style sheet in turn
// outranks the application's, whatever either's selectors. So while the
// application has a style sheet, a shielded control carries a sheet of its
// own that restates the font and the colours it was given: the font for it
// and its children (the list of a combo box among them), the colours for the
// control alone, so that a text box's scroll bars still follow the desktop.
// Without an application style sheet it carries none and draws exactly as
// an unshielded control. Each call replaces what it shields.
void shieldFont(QWidget *control, const QFont &font);
void shieldColours(QWidget *control, const QColor &background, const QColor &text);

} // namespace runtime
