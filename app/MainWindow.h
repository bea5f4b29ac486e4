// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/Quote.h"
#include "quotes/QuotePlace.h"
#include "quotes/QuoteSources.h"
#include "runtime/Random.h"
#include "settings/WorkingSettings.h"

#include <QByteArray>
#include <QWidget>

class SetupDialog;
class QuoteBoxLook;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The main window, object name "Form1": a heading, the program icon, the
// quote box and four buttons. Its load() does all start-up work before it is
// first shown.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    // The client area in twips, as designed.
    static constexpr int clientWidth = 7470;
    static constexpr int clientHeight = 4635;

    // Picks from sources, as the command line chose them; without any, from
    // the usual quote file.
    explicit MainWindow(QuoteSources sources, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Start-up, before the window is first shown: centre it on the screen,
    // pick the first quotation, load the settings. Returns false when a step
    // failed; the error report has then been given.
    bool load();

    // Picks a quotation from the window's sources and puts it in the quote
    // box. Throws runtime::Failure when the pick fails.
    void pickQuote();

    // The quote text exactly as read from the quote file: the bytes that a
    // signature gets. The quote box shows them decoded.
    const QByteArray &quoteText() const { return m_quote.text; }

    // The settings load, a step of load(): the quote box takes its colour
    // and font through look, and the rest makes the working copy.
    void loadSettings(QuoteBoxLook &look);

    // The program's working copy of the settings, which the setup dialog
    // shows and edits and the main window's OK signs from.
    const WorkingSettings &settings() const { return m_settings; }

    // The setup dialog. The first access creates it, hidden, showing the
    // working copy; it lives until the main window goes. Only Setup...
    // needs it: a run that goes from start-up to OK never makes it.
    SetupDialog *setupDialog();

    // The controls, each with its design name as its object name.
    QLabel *const iconLabel;           // "Image1"
    QLabel *const headingLabel;        // "Label2"
    QFrame *const quoteFrame;          // "Picture2", around the quote box
    QPlainTextEdit *const quoteBox;    // "Text1"
    QPushButton *const setupButton;    // "cmdSetup"
    QPushButton *const aboutButton;    // "cmdAbout"
    QPushButton *const okButton;       // "cmdOK"
    QPushButton *const newQuoteButton; // "cmdNewQuote"

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showNewQuote();
    void openSetup();
    void openAbout();
    void signAndQuit();

    void updateSignature();

    runtime::Random m_random;
    // Where the picks come from; every file of them is kept from being
    // signed over.
    QuoteSources m_sources;
    Quote m_quote;
    QuotePlace m_quotePlace;
    SetupDialog *m_setupDialog = nullptr;
    WorkingSettings m_settings;
};
