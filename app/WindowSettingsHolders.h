// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/SettingsHolders.h"

class Form1;
class frmSigSetup;

// The settings' holders on the windows: the setup dialog's controls and
// variables, and the main window's quote box. The setup dialog is reached
// through the main window at each access, so that the first access creates
// it.
class WindowSettingsHolders : public SettingsHolders
{
public:
    explicit WindowSettingsHolders(Form1 &form1);

    void setEnableValue(qint16 value) override;
    qint16 enableValue() const override;
    void setOrigValue(bool enabledAtStart) override;
    void setBaseFile(const QString &path) override;
    QString baseFile() const override;
    void setSigFile(const QString &path) override;
    QString sigFile() const override;
    void setChosenColour(qint16 index) override;
    qint16 chosenColour() const override;
    void showSwatchColour(qint16 index) override;
    void colourQuoteBox() override;
    void setFontName(const QString &name) override;
    void setFontSize(double points) override;
    double fontSize() const override;
    void setFontBold(bool bold) override;
    bool fontBold() const override;
    void setFontItalic(bool italic) override;
    bool fontItalic() const override;
    QString fontListText() const override;
    void setSizeText(const QString &text) override;
    QString sizeText() const override;
    void setBoldValue(qint16 value) override;
    qint16 boldValue() const override;
    void setItalicValue(qint16 value) override;
    qint16 italicValue() const override;

private:
    frmSigSetup *dialog() const;

    Form1 &m_form1;
};
