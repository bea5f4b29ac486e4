// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form1.h"

#include "app/Form2.h"
#include "app/frmSigSetup.h"
#include "app/QuoteBox.h"
#include "app/widgets/DefaultButton.h"
#include "app/widgets/DesignLabel.h"
#include "app/widgets/FocusCues.h"
#include "app/widgets/FocusFrame.h"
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

constexpr int clientWidth = 7470;
constexpr int clientHeight = 4635;

// The window's controls in twips, as designed: left, top, width, height
// inside their container (Text1 inside Picture2, the rest inside the window).
constexpr runtime::TwipsPlace form1Layout[] = {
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

Form1::Form1(QWidget *parent)
    : Form1(QuoteSources(), parent)
{
}

Form1::Form1(QuoteSources sources, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , Image1(named(new QLabel(this), "Image1"))
    , Label2(heading(this))
    , Picture2(named(new PictureBox(this), "Picture2"))
    , Text1(named(new QPlainTextEdit(Picture2), "Text1"))
    , cmdSetup(button(tr("Setup..."), "cmdSetup", this))
    , cmdAbout(button(tr("About..."), "cmdAbout", this))
    , cmdOK(button(tr("OK"), "cmdOK", this))
    , cmdNewQuote(button(tr("New Quote"), "cmdNewQuote", this))
    , m_sources(std::move(sources))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tellomir"));
    setWindowIcon(programIcon());
    runtime::setFixedClientSize(this, clientWidth, clientHeight);
    runtime::placeControls(this, form1Layout);

    Image1->setPixmap(programPixmap());
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label2->adjustSize();

    Picture2->setFocusPolicy(Qt::TabFocus);
    // Its inside is the quote box, so its focus shows as a ring over its edge.
    new FocusFrame(Picture2);
    FocusCues::showFromTheStart(this);
    // The buttons are named by their captions; the two parts of the quote box
    // have none, so a screen reader gets these.
    Picture2->setAccessibleName(tr("Quote frame"));
    ScreenReader::announceAsWindow(this);
    ScreenReader::leaveOut(Image1);

    Text1->setFrameStyle(QFrame::NoFrame);
    Text1->setReadOnly(true);
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No font yet: the settings load gives the quote box its design font
    // with the stored properties in one change. Each change of its font
    // lays its text out afresh and may load one more font.
    Text1->setAccessibleName(tr("Quote"));

    // Until the settings give the quote box its colour, it has the system's
    // tooltip background.
    runtime::setBackground(Picture2, runtime::Colour::system(QPalette::ToolTipBase));
    runtime::setBackground(Text1, runtime::Colour::system(QPalette::ToolTipBase));

    DefaultButton::keep(cmdOK);
    setTabOrder(cmdOK, cmdAbout);
    setTabOrder(cmdAbout, Picture2);
    setTabOrder(Picture2, Text1);
    setTabOrder(Text1, cmdSetup);
    setTabOrder(cmdSetup, cmdNewQuote);

    connect(cmdNewQuote, &QPushButton::clicked, this, &Form1::cmdNewQuote_Click);
    connect(cmdSetup, &QPushButton::clicked, this, &Form1::cmdSetup_Click);
    connect(cmdAbout, &QPushButton::clicked, this, &Form1::cmdAbout_Click);
    connect(cmdOK, &QPushButton::clicked, this, &Form1::cmdOK_Click);
}

Form1::~Form1() = default;

bool Form1::load()
{
    return runtime::guarded(nullptr, [this] {
        runtime::centreOnScreen(this);
        GetQuote();
        QuoteBox quoteBox(Text1, Picture2);
        loadSettings(quoteBox);
        cmdOK->setFocus();
    });
}

void Form1::GetQuote()
{
    // Without sources of its own, the usual quote file, looked up once.
    if (m_sources.isEmpty())
        m_sources = QuoteSources::usual();
    // New Quote never shows the quotation already on screen while the
    // sources hold another.
    m_quote = QuotePicker::pick(m_sources, m_random, m_quotePlace, &m_quotePlace);
    Text1->setPlainText(QuoteDisplay::text(m_quote));
}

frmSigSetup *Form1::setupDialog()
{
    if (!m_setupDialog)
        m_setupDialog = new frmSigSetup(m_settings, QuoteBox(Text1, Picture2), m_sources, this);
    return m_setupDialog;
}

void Form1::loadSettings(QuoteBoxLook &quoteBox)
{
    runtime::SettingsStore store;
    m_settings = StoredSettings::load(store, quoteBox);
}

void Form1::keyPressEvent(QKeyEvent *event)
{
    // Enter anywhere in the window presses OK, the default button; a
    // focused button has taken it before it gets here. Escape does nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdOK->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Form1::cmdNewQuote_Click()
{
    runtime::guarded(this, [this] { GetQuote(); });
}

void Form1::cmdSetup_Click()
{
    setupDialog()->exec();
}

void Form1::cmdAbout_Click()
{
    // A fresh box at each opening; it goes when it closes.
    Form2 box(this);
    box.exec();
}

void Form1::cmdOK_Click()
{
    if (runtime::guarded(this, [this] { signatureUpdate(); }))
        runtime::ProcessExit::end(0);
}

// Signs with the working copy's switch and paths as they stand at the press,
// whether the setup dialog was last left with OK or with Cancel, or never
// shown.
void Form1::signatureUpdate()
{
    SignatureFiles::update(signatureSettings(m_settings), m_quote, ProgramFiles::inUse(m_sources));
}
