// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

namespace runtime {

// The windows are laid out for the classic 8-point "MS Sans Serif" of
// their design. Makes that the toolkit's default font, drawn with the
// closest installed face of similar width, so that captions fit their
// designed places. First the desktop's general font, the application font
// that the platform theme gave, sets the windows' scale
// (runtime::windowScale): a desktop font larger than usual enlarges the
// windows as much.
void useDesignDefaultFont();

// The fonts below are drawn at the windows' scale and read back as given.

// The windows' design font, "MS Sans Serif" 8.25 pt. A window that sets it
// on itself keeps it for its controls whatever application font a desktop
// theme sets later.
QFont designDefaultFont();

// Gives a control of a window its font from the design, which it keeps
// whatever font a desktop theme or its style sheet gives the application
// or the control's kind; children without a font of their own take it.
void setDesignFont(QWidget *control, const QFont &font);

// A font as a window's design names it. An uninstalled family is drawn
// with the closest installed one; one with substitutes (the design family)
// is asked for as its first installed substitute, the face it draws with.
QFont designFont(const QString &family, qreal points, bool bold = false, bool italic = false);
QFont msSansSerif(qreal points, bool bold = false);

// The installed font families that a control can be given, each once and
// by its family name alone: a family that several foundries provide is
// listed once, without the foundry tag ("C059", not "C059 [urw]").
QStringList installedFamilies();

// The family that a font is given for a name: the name itself, or for an
// uninstalled name with substitutes (the design family) the first of them
// that is installed, spelt as installed: the face that Qt would draw for
// the name, found without its failed lookup.
QString familyToRequest(const QString &name);

// A control's font, one property at a time. Reading gives back what the
// font took. The name reads back as given when it is an installed family
// (whole name, case significant); any other name, the empty one included,
// reads back as the family that the control draws with instead, so that
// handing the name read back to the control again draws the same face. An
// uninstalled name with an installed substitute goes to the font as that
// substitute, which is the face it draws.
// The size reads back as given, even when it is 0 or below or too large to
// draw. Such a size is kept for reading while the control goes on drawing
// at its last usable size, so that it stays readable.
QString fontName(const QWidget *control);
void setFontName(QWidget *control, const QString &name);
double fontSize(const QWidget *control);
void setFontSize(QWidget *control, double points);
bool fontBold(const QWidget *control);
void setFontBold(QWidget *control, bool bold);
bool fontItalic(const QWidget *control);
void setFontItalic(QWidget *control, bool italic);
// Gives the control font with all four properties changed, in one change
// of its font: the same result as giving it font and then the four above
// in turn.
void setFont(QWidget *control, QFont font, const QString &name, double points, bool bold, bool italic);

} // namespace runtime
