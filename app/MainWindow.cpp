// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"

#include "app/AboutBox.h"
#include "app/QuoteBox.h"
#include "app/SetupDialog.h"
#include "app/widgets/DefaultButton.h"
#include "app/widgets/DesignLabel.h"
#include "app/widgets/FocusCues.h"
#include "app/widgets/FocusFrame.h"
#include "app/widgets/ParagraphLayout.h"
#include "app/widgets/PictureBox.h"
#include "app/widgets/ProgramIcon.h"
#include "app/widgets/ScreenReader.h"
#include "quotes/QuoteDisplay.h"
#include "quotes/QuotePicker.h"
#include "runtime/gui/Colour.h"
#include "runtime/gui/ErrorReport.h"
#include "runtime/gui/Fonts.h"
#include "runtime/gui/Layout.h"
#include "runtime/gui/Screen.h"
#include "runtime/ProcessExit.h"
#include "runtime/SettingsStore.h"
#include "settings/StoredSettings.h"
#include "signature/ProgramFiles.h"
#include "signature/SignatureFiles.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

// The window's controls in twips, as designed: left, top, width, height
// inside their container (the quote box Text1 inside its frame Picture2, the
// rest inside the window).
constexpr runtime::TwipsPlace mainWindowLayout[] = {
    {"Image1", 360, 120, 480, 480},   {"Label2", 840, 120, 2532, 348},        {"Picture2", 360, 600, 6732, 3372},
    {"Text1", 120, 0, 6564, 3324},    {"cmdSetup", 360, 4080, 1092, 372},     {"cmdAbout", 1560, 4080, 1092, 372},
    {"cmdOK", 4800, 4080, 1092, 372}, {"cmdNewQuote", 6000, 4080, 1092, 372},
};

using runtime::msSansSerif;
using runtime::named;

QPushButton *button(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = named(new QPushButton(caption, parent), name);
    runtime::setDesignFont(b, msSansSerif(8.25));
    // As on the platform the window comes from, Enter presses the button
    // that has the focus.
    b->setAutoDefault(true);
    return b;
}

QLabel *heading(QWidget *parent)
{
    auto *label = named(new DesignLabel(QStringLiteral("Tellomir:"), parent), "Label2");
    runtime::setDesignFont(label, msSansSerif(13.5, true));
    return label;
}

} // namespace

MainWindow::MainWindow(QuoteSources sources, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , iconLabel(named(new QLabel(this), "Image1"))
    , headingLabel(heading(this))
    , quoteFrame(named(new PictureBox(this), "Picture2"))
    , quoteBox(named(new QPlainTextEdit(quoteFrame), "Text1"))
    , setupButton(button(tr("Setup..."), "cmdSetup", this))
    , aboutButton(button(tr("About..."), "cmdAbout", this))
    , okButton(button(tr("OK"), "cmdOK", this))
    , newQuoteButton(button(tr("New Quote"), "cmdNewQuote", this))
    , m_sources(std::move(sources))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tellomir"));
    setWindowIcon(programIcon());
    runtime::setFixedClientSize(this, clientWidth, clientHeight);
    runtime::placeControls(this, mainWindowLayout);

    iconLabel->setPixmap(programPixmap());
    iconLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    headingLabel->adjustSize();

    quoteFrame->setFocusPolicy(Qt::TabFocus);
    // Its inside is the quote box, so its focus shows as a ring over its edge.
    new FocusFrame(quoteFrame);
    FocusCues::showFromTheStart(this);
    // The buttons are named by their captions; the two parts of the quote box
    // have none, so a screen reader gets these.
    quoteFrame->setAccessibleName(tr("Quote frame"));
    ScreenReader::announceAsWindow(this);
    ScreenReader::leaveOut(iconLabel);

    ParagraphLayout::install(quoteBox);
    quoteBox->setFrameStyle(QFrame::NoFrame);
    quoteBox->setReadOnly(true);
    quoteBox->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    quoteBox->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    quoteBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    quoteBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScreenReader::readWithoutOpeningLines(quoteBox);
    // No font yet: the settings load gives the quote box its design font
    // with the stored properties in one change. Each change of its font
    // lays its text out afresh and may load one more font.
    quoteBox->setAccessibleName(tr("Quote"));

    // Until the settings give the quote box its colour, it has the system's
    // tooltip background.
    runtime::setBackground(quoteFrame, runtime::Colour::system(QPalette::ToolTipBase));
    runtime::setBackground(quoteBox, runtime::Colour::system(QPalette::ToolTipBase));

    DefaultButton::keep(okButton);
    setTabOrder(okButton, aboutButton);
    setTabOrder(aboutButton, quoteFrame);
    setTabOrder(quoteFrame, quoteBox);
    setTabOrder(quoteBox, setupButton);
    setTabOrder(setupButton, newQuoteButton);

    connect(newQuoteButton, &QPushButton::clicked, this, &MainWindow::showNewQuote);
    connect(setupButton, &QPushButton::clicked, this, &MainWindow::openSetup);
    connect(aboutButton, &QPushButton::clicked, this, &MainWindow::openAbout);
    connect(okButton, &QPushButton::clicked, this, &MainWindow::signAndQuit);
}

MainWindow::~MainWindow() = default;

bool MainWindow::load()
{
    return runtime::guarded(nullptr, [this] {
        runtime::centreOnScreen(this);
        pickQuote();
        QuoteBox look(quoteBox, quoteFrame);
        loadSettings(look);
        okButton->setFocus();
    });
}

void MainWindow::pickQuote()
{
    // Without sources of its own, the usual quote file, looked up once.
    if (m_sources.isEmpty())
        m_sources = QuoteSources::usual();
    // New Quote never shows the quotation already on screen while the
    // sources hold another.
    m_quote = QuotePicker::pick(m_sources, m_random, m_quotePlace, &m_quotePlace);
    quoteBox->setPlainText(QuoteDisplay::text(m_quote));
}

SetupDialog *MainWindow::setupDialog()
{
    if (!m_setupDialog)
        m_setupDialog = new SetupDialog(m_settings, QuoteBox(quoteBox, quoteFrame), m_sources, this);
    return m_setupDialog;
}

void MainWindow::loadSettings(QuoteBoxLook &look)
{
    runtime::SettingsStore store;
    m_settings = StoredSettings::load(store, look);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // Return, or Enter on the keypad, anywhere in the window presses OK, the
    // default button; a focused button has taken it before it gets here.
    // Escape does nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        okButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::showNewQuote()
{
    runtime::guarded(this, [this] { pickQuote(); });
}

void MainWindow::openSetup()
{
    setupDialog()->exec();
}

void MainWindow::openAbout()
{
    // A fresh box at each opening; it goes when it closes.
    AboutBox box(this);
    box.exec();
}

void MainWindow::signAndQuit()
{
    if (runtime::guarded(this, [this] { updateSignature(); }))
        runtime::ProcessExit::end(0);
}

// Signs with the working copy's switch and paths as they stand at the press,
// whether the setup dialog was last left with OK or with Cancel, or never
// shown.
void MainWindow::updateSignature()
{
    SignatureFiles::update(signatureSettings(m_settings), m_quote, ProgramFiles::inUse(m_sources));
}
