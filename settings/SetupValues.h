// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The eight settings as the program holds them between the load and a save:
// what the load gives the setup dialog, which takes them into its controls
// and its two variables when it is made, and what the save writes from
// there.
struct SetupValues
{
    // The value of chkEnable: 0 unticked, any other value ticked. The load
    // gives the stored number; the dialog's box keeps 0 or 1.
    qint16 enableValue = 0;
    // origvalue: whether the feature was enabled, with exactly 1, at
    // start-up.
    bool origvalue = false;
    QString baseFile;
    QString sigFile;
    // chosencolour: the colour index, 0 to 16.
    qint16 chosencolour = 0;
    // The text of cboFont, which the save writes. The load gives the stored
    // name to the quote box font alone: the dialog's list takes it from
    // there when it is first shown.
    QString fontName;
    // The text of cboSize, as typed or picked; the load gives the size that
    // the quote box font took.
    QString sizeText;
    // The values of chkBold and chkItalic: 0 or 1.
    qint16 boldValue = 0;
    qint16 italicValue = 0;
};
