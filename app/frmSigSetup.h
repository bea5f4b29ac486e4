// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "QuoteBox.h"

#include <QDialog>
#include <QList>

class QuoteSources;
struct SetupValues;
struct SignatureSettings;

class CaptionFrame;
class ColourSwatch;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The setup dialog, "Quotes Setup". Created hidden when first needed and only
// ever hidden again, never destroyed: from the settings that the load gave,
// its controls and its two variables are the program's working copy of the
// settings, which the main window and the settings save read from here.
class frmSigSetup : public QDialog
{
    Q_OBJECT

public:
    // The dialog starts from the settings that the load gave. It belongs to
    // the main window (parent), whose quote box its OK changes and whose
    // quote sources, which the main window keeps, no restore may write over.
    frmSigSetup(const SetupValues &settings, const QuoteBox &quoteBox, const QuoteSources &quoteSources,
                QWidget *parent);
    ~frmSigSetup() override;

    QCheckBox *const chkEnable;
    CaptionFrame *const Frame1;
    QLabel *const Label1;
    QLineEdit *const txtBase;
    QLabel *const Label2;
    QLineEdit *const txtSig;
    QLabel *const lblTip;
    CaptionFrame *const Frame2;
    QLabel *const Label3;
    QLabel *const Label4;
    // The colour swatches, indices 0 to 16; 16 is the default colour.
    const QList<ColourSwatch *> picColour;
    ColourSwatch *const picChosen;
    CaptionFrame *const Frame3;
    QComboBox *const cboFont;
    QComboBox *const cboSize;
    QCheckBox *const chkBold;
    QCheckBox *const chkItalic;
    QPushButton *const cmdOK;
    QPushButton *const cmdCancel;

    // Whether the auto signature quotes were enabled when the settings were
    // loaded at start-up; set once by the load.
    bool origvalue = false;
    // The colour index of the chosen background colour, 0 to 16.
    qint16 chosencolour = 0;

    // The check box and the two path boxes as they stand, for the
    // signature operations: the main window's OK and this dialog's.
    SignatureSettings signatureSettings() const;

    // Escape and the title bar's close control press Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The constructor's parts, in the order it runs them.
    void layOut();
    void fitCaptions();
    void nameForScreenReaders();
    void fillSizeList();
    void setTabOrderAsDesigned();
    void connectHandlers();
    void takeSettings(const SetupValues &settings);

    void Form_Load();
    void Form_Activate();
    void picColour_Click(int index);
    void cmdOK_Click();
    void cmdCancel_Click();

    // The working copy as the save writes it.
    SetupValues values() const;
    void checkSignatureFiles();
    void markChosenSwatch();
    void selectSizeEntry();

    QuoteBox m_quoteBox;
    const QuoteSources &m_quoteSources;
};
