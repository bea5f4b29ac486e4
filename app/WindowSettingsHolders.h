// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SettingsHolders.h"

class Form1;
class frmSigSetup;

struct SetupDialogValues;

// The settings' holders on the windows: the setup dialog's controls and
// variables, and the main window's quote box. Until the setup dialog is
// made, its values are kept on the main window and go into its controls
// when it is made (handOver); a value asked for that the load has not given
// is the control's design content, and asking makes the dialog.
class WindowSettingsHolders : public SettingsHolders
{
public:
    explicit WindowSettingsHolders(Form1 &form1);

    // Puts the values kept while the dialog was not made into its controls
    // and variables, in the order the load gives them.
    static void handOver(frmSigSetup &dialog, const SetupDialogValues &values);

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
    void setFont(const QString &name, double points, bool bold, bool italic) override;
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
    // The dialog, made at this access if it is not yet.
    frmSigSetup *dialog() const;
    // The dialog, or nullptr while it is not made.
    frmSigSetup *madeDialog() const;
    SetupDialogValues &kept() const;

    Form1 &m_form1;
};
