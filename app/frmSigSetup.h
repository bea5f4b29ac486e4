// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QList>

namespace runtime {
class Colour;
}

class CaptionFrame;
class ColourSwatch;
class Form1;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The setup dialog, "Quotes Setup". Created hidden when first needed and only
// ever hidden again, never destroyed: its controls and its two variables
// are the program's working copy of the settings, which the main window and
// the settings save read from here. Until it is made, the main window keeps
// what the settings load gave it (SetupDialogValues).
class frmSigSetup : public QDialog
{
    Q_OBJECT

public:
    // The dialog belongs to the main window, whose quote box its OK changes.
    explicit frmSigSetup(Form1 *form1);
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

    // The colour that swatch picColour(index) holds, index 0 to 16, known
    // before the dialog is made.
    static runtime::Colour swatchColour(int index);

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

    void Form_Load();
    void Form_Activate();
    void picColour_Click(int index);
    void cmdOK_Click();
    void cmdCancel_Click();

    void checkSignatureFiles();
    void markChosenSwatch();
    void selectSizeEntry();

    Form1 *const m_form1;
};
