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
    // Whether the feature's switch (chkEnable) is ticked: the load ticks it
    // for any stored number but 0, and the save stores 1 or 0.
    bool enabled = false;
    // Whether the feature was enabled, with a stored 1, at start-up. Only the
    // load sets it.
    bool enabledAtStart = false;
    QString baseFile;
    QString sigFile;
    // The colour index of the chosen background colour.
    qint16 chosenColour = 0;
    // The text of cboFont, which the save writes. The load gives the stored
    // name, which the quote box font takes; the dialog's list takes the name
    // from the quote box when it is first shown.
    QString fontName;
    // The text of cboSize, as typed or picked; the load gives the size that
    // the quote box font took.
    QString sizeText;
    // Whether chkBold and chkItalic are ticked; the save stores 1 or 0.
    bool bold = false;
    bool italic = false;
};
