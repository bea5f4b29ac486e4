// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// What the settings load gives the setup dialog before the dialog is made:
// the dialog is made when it is first needed, and these values then go
// into its controls and variables, in the load's order and exactly as the
// load gave them. Until then they stand in for the controls. A value that
// the load has not given is the control's design content, which only the
// dialog knows.
struct SetupDialogValues
{
    // The values of chkEnable, chkBold and chkItalic, as the check boxes
    // keep them: 0 or 1.
    std::optional<qint16> enableValue;
    std::optional<bool> origvalue;
    std::optional<QString> baseFile;
    std::optional<QString> sigFile;
    std::optional<qint16> chosencolour;
    // The swatch whose colour picChosen shows.
    std::optional<qint16> previewSwatch;
    std::optional<QString> sizeText;
    std::optional<qint16> boldValue;
    std::optional<qint16> italicValue;
};
