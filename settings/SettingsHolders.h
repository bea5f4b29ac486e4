// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the eight settings live between the load at start-up and a save:
// the setup dialog's controls and its two variables, and the quote box on
// the main window. There is no settings object besides them; the load fills
// them and the save reads them.
class SettingsHolders
{
public:
    virtual ~SettingsHolders() = default;

    // The value of chkEnable: 0 unticked, any other value ticked. The first
    // access creates the setup dialog.
    virtual void setEnableValue(qint16 value) = 0;
    virtual qint16 enableValue() const = 0;
    virtual void setOrigValue(bool enabledAtStart) = 0;

    virtual void setBaseFile(const QString &path) = 0;
    virtual QString baseFile() const = 0;
    virtual void setSigFile(const QString &path) = 0;
    virtual QString sigFile() const = 0;

    // chosencolour: the colour index, 0 to 16.
    virtual void setChosenColour(qint16 index) = 0;
    virtual qint16 chosenColour() const = 0;
    // picChosen takes the colour of the swatch with that index.
    virtual void showSwatchColour(qint16 index) = 0;
    // The quote box, then its frame, take the colour of picChosen.
    virtual void colourQuoteBox() = 0;

    // The quote box font, all four properties in one change from its design
    // font, as the load gives it; the result is the same as setting them
    // one at a time on the design font.
    virtual void setFont(const QString &name, double points, bool bold, bool italic) = 0;
    // The quote box font, one property at a time; reading gives what the
    // font took.
    virtual void setFontName(const QString &name) = 0;
    virtual void setFontSize(double points) = 0;
    virtual double fontSize() const = 0;
    virtual void setFontBold(bool bold) = 0;
    virtual bool fontBold() const = 0;
    virtual void setFontItalic(bool italic) = 0;
    virtual bool fontItalic() const = 0;

    // The text of cboFont: the selected entry, or empty.
    virtual QString fontListText() const = 0;
    // The text of cboSize, as typed or picked.
    virtual void setSizeText(const QString &text) = 0;
    virtual QString sizeText() const = 0;
    // The values of chkBold and chkItalic: 0 or 1.
    virtual void setBoldValue(qint16 value) = 0;
    virtual qint16 boldValue() const = 0;
    virtual void setItalicValue(qint16 value) = 0;
    virtual qint16 italicValue() const = 0;
};
