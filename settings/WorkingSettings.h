// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The program's working copy of the settings, from the load at start-up to
// the end of the run. The main window owns it; the setup dialog shows it in
// its controls and writes back every edit as it is made, so that what stands
// in the controls counts, after OK and after Cancel alike. The main window's
// OK signs from it and the settings save writes it.
struct WorkingSettings
{
    // The value of chkEnable: 0 unticked, any other value ticked. The load
    // gives the stored number; the dialog's box keeps 0 or 1.
    qint16 enableValue = 0;
    // origvalue: whether the feature was enabled, with exactly 1, at
    // start-up. Only the load sets it.
    bool origvalue = false;
    QString baseFile;
    QString sigFile;
    // chosencolour: the colour index of the chosen background colour.
    qint16 chosencolour = 0;
    // The text of cboFont, which the save writes. The load gives the stored
    // name, which the quote box font takes; the dialog's list takes the name
    // from the quote box when it is first shown.
    QString fontName;
    // The text of cboSize, as typed or picked; the load gives the size that
    // the quote box font took.
    QString sizeText;
    // The values of chkBold and chkItalic: 0 or 1.
    qint16 boldValue = 0;
    qint16 italicValue = 0;
};
