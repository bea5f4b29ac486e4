// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QComboBox;
class QPlainTextEdit;
class QString;
class QWidget;

// What a screen reader on Linux (AT-SPI, as Orca reads it) learns of
// controls for which Qt's defaults mislead it.
namespace ScreenReader {

// A top-level window that is a plain widget, which Qt hands a screen reader
// as a "filler": a window, named by its title.
void announceAsWindow(QWidget *window);

// A part of a window that tells a reader nothing (a picture, drawn lines, a
// second copy of a text drawn as its shadow): left out of the window's
// children, so that a screen reader neither stops at it nor reads it twice.
// The part is a child of the window itself, which is announced as a window
// (a dialog keeps its role) if it is not yet.
void leaveOut(QWidget *decoration);

// A combo box named by name, once. On Linux Qt names a combo box by its
// text and leaves its name to the labels that point at it, its frame's
// caption among them, which a reader joins. Named so, it has no labels,
// and its text is its value.
void announceByName(QComboBox *box, const QString &name);

// A text box whose text a screen reader reads from its first line that is
// not empty: the empty lines that open it (the quote format's line break
// before each quotation) are left out of what it reads.
void readWithoutOpeningLines(QPlainTextEdit *box);

} // namespace ScreenReader
