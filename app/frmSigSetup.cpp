// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmSigSetup.h"

#include "app/ColourIndex.h"
#include "app/widgets/CaptionFrame.h"
#include "app/widgets/ColourSwatch.h"
#include "app/widgets/DesignCheckBox.h"
#include "app/widgets/DesignComboBox.h"
#include "app/widgets/DesignLabel.h"
#include "app/widgets/DesignLineEdit.h"
#include "app/widgets/FocusCues.h"
#include "app/widgets/ScreenReader.h"
#include "app/widgets/TitleBarIcon.h"
#include "runtime/Conversions.h"
#include "runtime/gui/Colour.h"
#include "runtime/gui/ErrorReport.h"
#include "runtime/gui/Fonts.h"
#include "runtime/gui/Layout.h"
#include "runtime/gui/MessageBox.h"
#include "runtime/gui/Screen.h"
#include "runtime/SettingsStore.h"
#include "settings/StoredSettings.h"
#include "settings/WorkingSettings.h"
#include "signature/ProgramFiles.h"
#include "signature/SignatureFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int clientWidth = 6645;
constexpr int clientHeight = 6510;
constexpr int screenLeft = 2175;
constexpr int screenTop = 825;

// The dialog's controls in twips, as designed: left, top, width, height
// inside their container (the frames' contents inside their frame). A
// control listed earlier lies in front of an overlapping one listed later:
// chkEnable stands over the top edge of Frame1 where a caption would, and
// neighbouring swatches overlap by 12 twips.
// One control a line, as the layout table has them.
// clang-format off
constexpr runtime::TwipsPlace setupLayout[] = {
    {"chkEnable", 360, 240, 2412, 252},
    {"Frame1", 240, 240, 4695, 3135},
    {"Label1", 120, 480, 660, 192},
    {"txtBase", 852, 444, 3615, 285},
    {"Label2", 120, 996, 516, 192},
    {"txtSig", 852, 960, 3615, 285},
    {"lblTip", 240, 1440, 4215, 1455},
    {"Frame2", 240, 3480, 4695, 1455},
    {"Label3", 240, 240, 735, 255},
    {"picColour(16)", 1200, 240, 375, 375},
    {"Label4", 240, 600, 855, 255},
    {"picColour(0)", 360, 840, 252, 252},
    {"picColour(1)", 600, 840, 252, 252},
    {"picColour(2)", 840, 840, 252, 252},
    {"picColour(3)", 1080, 840, 252, 252},
    {"picColour(4)", 1320, 840, 252, 252},
    {"picColour(5)", 1560, 840, 252, 252},
    {"picColour(6)", 1800, 840, 252, 252},
    {"picColour(7)", 2040, 840, 252, 252},
    {"picColour(8)", 360, 1080, 252, 252},
    {"picColour(9)", 600, 1080, 252, 252},
    {"picColour(10)", 840, 1080, 252, 252},
    {"picColour(11)", 1080, 1080, 252, 252},
    {"picColour(12)", 1320, 1080, 252, 252},
    {"picColour(13)", 1560, 1080, 252, 252},
    {"picColour(14)", 1800, 1080, 252, 252},
    {"picColour(15)", 2040, 1080, 252, 252},
    {"picChosen", 3120, 240, 1335, 1095},
    {"Frame3", 240, 5040, 4695, 1215},
    {"cboFont", 240, 240, 3135, 315},
    {"cboSize", 3600, 240, 855, 315},
    {"chkBold", 960, 720, 855, 255},
    {"chkItalic", 2280, 720, 855, 255},
    {"cmdOK", 5160, 360, 1212, 372},
    {"cmdCancel", 5160, 840, 1212, 372},
};
// clang-format on

// What a screen reader calls each swatch, in the palette's order: the
// common name of the colour it shows; the last is the default colour.
// The swatches' names for screen readers, translated where they are given.
const char *const colourNames[] = {
    QT_TRANSLATE_NOOP("frmSigSetup", "Black"),  QT_TRANSLATE_NOOP("frmSigSetup", "Navy"),
    QT_TRANSLATE_NOOP("frmSigSetup", "Green"),  QT_TRANSLATE_NOOP("frmSigSetup", "Teal"),
    QT_TRANSLATE_NOOP("frmSigSetup", "Maroon"), QT_TRANSLATE_NOOP("frmSigSetup", "Purple"),
    QT_TRANSLATE_NOOP("frmSigSetup", "Olive"),  QT_TRANSLATE_NOOP("frmSigSetup", "Silver"),
    QT_TRANSLATE_NOOP("frmSigSetup", "Grey"),   QT_TRANSLATE_NOOP("frmSigSetup", "Blue"),
    QT_TRANSLATE_NOOP("frmSigSetup", "Lime"),   QT_TRANSLATE_NOOP("frmSigSetup", "Cyan"),
    QT_TRANSLATE_NOOP("frmSigSetup", "Red"),    QT_TRANSLATE_NOOP("frmSigSetup", "Magenta"),
    QT_TRANSLATE_NOOP("frmSigSetup", "Yellow"), QT_TRANSLATE_NOOP("frmSigSetup", "White"),
    QT_TRANSLATE_NOOP("frmSigSetup", "Default")};
static_assert(std::size(colourNames) == ColourIndex::count);

const char *const sizeEntries[] = {"8",  "9",  "10", "11", "12", "14", "16", "18", "20",
                                   "22", "24", "28", "32", "36", "40", "48", "72"};

using runtime::named;

qint16 checkBoxValue(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}

QList<ColourSwatch *> swatches(QWidget *frame)
{
    QList<ColourSwatch *> list;
    for (int i = 0; i < ColourIndex::count; ++i) {
        auto *swatch = new ColourSwatch(frame, i);
        swatch->setObjectName(QStringLiteral("picColour(%1)").arg(i));
        list << swatch;
    }
    return list;
}

} // namespace

frmSigSetup::frmSigSetup(WorkingSettings &settings, const QuoteBox &quoteBox, const QuoteSources &quoteSources,
                         QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , chkEnable(named(new DesignCheckBox(tr("Enable Auto Signature quotes"), this), "chkEnable"))
    , Frame1(named(new CaptionFrame(QString(), this), "Frame1"))
    , Label1(named(new DesignLabel(tr("Base file:"), Frame1), "Label1"))
    , txtBase(named(new DesignLineEdit(QStringLiteral("c:\\mail\\sigbase.txt"), Frame1), "txtBase"))
    , Label2(named(new DesignLabel(tr("Sig file:"), Frame1), "Label2"))
    , txtSig(named(new DesignLineEdit(QStringLiteral("c:\\mail\\sig.txt"), Frame1), "txtSig"))
    , lblTip(named(new DesignLabel(QString(), Frame1), "lblTip"))
    , Frame2(named(new CaptionFrame(tr("Background Colour"), this), "Frame2"))
    , Label3(named(new DesignLabel(tr("Default:"), Frame2), "Label3"))
    , Label4(named(new DesignLabel(tr("Custom:"), Frame2), "Label4"))
    , picColour(swatches(Frame2))
    , picChosen(named(new ColourSwatch(Frame2), "picChosen"))
    , Frame3(named(new CaptionFrame(tr("Font"), this), "Frame3"))
    , cboFont(named(new QComboBox(Frame3), "cboFont"))
    , cboSize(named(new DesignComboBox(Frame3), "cboSize"))
    , chkBold(named(new DesignCheckBox(tr("Bold"), Frame3), "chkBold"))
    , chkItalic(named(new DesignCheckBox(tr("Italic"), Frame3), "chkItalic"))
    , cmdOK(named(new QPushButton(tr("OK"), this), "cmdOK"))
    , cmdCancel(named(new QPushButton(tr("Cancel"), this), "cmdCancel"))
    , m_settings(settings)
    , m_quoteBox(quoteBox)
    , m_quoteSources(quoteSources)
{
    layOut();
    fitCaptions();
    nameForScreenReaders();
    fillSizeList();
    setTabOrderAsDesigned();
    connectHandlers();

    Form_Load();
    showSettings();
    keepEdits();
}

frmSigSetup::~frmSigSetup() = default;

// The window, its controls at their places in the design, and the design's
// own looks: the tip's border, the colours of the default swatch and of the
// preview, the default button.
void frmSigSetup::layOut()
{
    setObjectName(QStringLiteral("frmSigSetup"));
    setWindowTitle(tr("Quotes Setup"));
    // Like the About box, the dialog has no icon in its title bar.
    setWindowIcon(noTitleBarIcon());
    // The dialog is laid out for the toolkit's design font. It holds that
    // font itself, so that its controls keep it when a desktop theme sets
    // another application font or size or a style sheet, now or later.
    runtime::setDesignFont(this, runtime::designDefaultFont());
    FocusCues::showFromTheStart(this);
    setModal(true);
    runtime::setFixedClientSize(this, clientWidth, clientHeight);
    runtime::placeControls(this, setupLayout);
    runtime::stackAsListed(this, setupLayout);
    runtime::placeClientOnScreen(this, screenLeft, screenTop);

    lblTip->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblTip->setLineWidth(1);
    lblTip->setWordWrap(true);
    lblTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    runtime::setBackground(picColour[ColourIndex::defaultColour], ColourIndex::colour(ColourIndex::defaultColour));
    runtime::setBackground(picChosen, runtime::Colour::fixed(QColor(255, 128, 255)));
    cmdOK->setDefault(true);
}

void frmSigSetup::fitCaptions()
{
    // The check box stands for Frame1's caption: it hides the frame's edge
    // behind it.
    chkEnable->setAutoFillBackground(true);
    // Where the installed fonts are wider than the design's, the caption
    // of the feature's switch would be cut off; it may grow along the
    // frame's edge, where nothing else stands.
    chkEnable->resize(qBound(chkEnable->width(), chkEnable->sizeHint().width(),
                             Frame1->geometry().right() - chkEnable->x()),
                      chkEnable->height());
    Label1->adjustSize();
    Label2->adjustSize();
}

void frmSigSetup::nameForScreenReaders()
{
    // Names for screen readers, where no caption gives one.
    txtBase->setAccessibleName(tr("Base file"));
    txtSig->setAccessibleName(tr("Sig file"));
    for (int i = 0; i < picColour.size(); ++i)
        picColour[i]->setAccessibleName(tr(colourNames[i]));
    picChosen->setAccessibleName(tr("Chosen colour"));
    ScreenReader::announceByName(cboFont, tr("Font"));
    ScreenReader::announceByName(cboSize, tr("Size"));
}

void frmSigSetup::fillSizeList()
{
    cboSize->setEditable(true);
    // A typed size stays the box's text as typed: not completed to an entry
    // that it begins ("1" is not "10"), nor added to the list.
    cboSize->setCompleter(nullptr);
    cboSize->setInsertPolicy(QComboBox::NoInsert);
    for (const char *entry : sizeEntries)
        cboSize->addItem(QLatin1String(entry));
    // The entry equal to the text is the current one, so that the open list
    // shows it and the arrow keys step from it. Making it current leaves the
    // text, equal to it, as it stands.
    connect(cboSize, &QComboBox::editTextChanged, this, &frmSigSetup::selectSizeEntry);
    cboSize->setEditText(QStringLiteral("10"));
}

void frmSigSetup::setTabOrderAsDesigned()
{
    QWidget *const tabOrder[] = {chkEnable,     txtBase,       txtSig,
                                 picColour[0],  picColour[1],  picColour[2],
                                 picColour[3],  picColour[4],  picColour[5],
                                 picColour[6],  picColour[7],  picColour[8],
                                 picColour[9],  picColour[10], picColour[11],
                                 picColour[12], picColour[13], picColour[14],
                                 picColour[15], picChosen,     picColour[ColourIndex::defaultColour],
                                 cboFont,       cboSize,       chkBold,
                                 chkItalic,     cmdOK,         cmdCancel};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void frmSigSetup::connectHandlers()
{
    for (ColourSwatch *swatch : picColour)
        connect(swatch, &ColourSwatch::clicked, this, &frmSigSetup::picColour_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSigSetup::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSigSetup::cmdCancel_Click);
}

// After the dialog's own load handler, as when the settings load's first
// access made it: the design contents give way to the settings.
void frmSigSetup::showSettings()
{
    chkEnable->setChecked(m_settings.enableValue != 0);
    // From here on the value is the box's, 0 or 1.
    m_settings.enableValue = checkBoxValue(chkEnable);
    txtBase->setText(m_settings.baseFile);
    txtSig->setText(m_settings.sigFile);
    runtime::setBackground(picChosen, runtime::background(picColour.at(m_settings.chosencolour)));
    cboSize->setEditText(m_settings.sizeText);
    chkBold->setChecked(m_settings.boldValue != 0);
    chkItalic->setChecked(m_settings.italicValue != 0);
}

// Each edit of a control goes into the working copy as it is made, whoever
// makes it: the user, the font list's first filling, the file checks that
// untick the box. A swatch's click sets the colour itself.
void frmSigSetup::keepEdits()
{
    const auto keepValue = [this](QCheckBox *box, qint16 WorkingSettings::*value) {
        connect(box, &QCheckBox::toggled, this, [this, box, value] { m_settings.*value = checkBoxValue(box); });
    };
    const auto keepText = [this](auto *control, auto changed, QString WorkingSettings::*text) {
        connect(control, changed, this, [this, text](const QString &now) { m_settings.*text = now; });
    };
    keepValue(chkEnable, &WorkingSettings::enableValue);
    keepText(txtBase, &QLineEdit::textChanged, &WorkingSettings::baseFile);
    keepText(txtSig, &QLineEdit::textChanged, &WorkingSettings::sigFile);
    keepText(cboFont, &QComboBox::currentTextChanged, &WorkingSettings::fontName);
    keepText(cboSize, &QComboBox::editTextChanged, &WorkingSettings::sizeText);
    keepValue(chkBold, &WorkingSettings::boldValue);
    keepValue(chkItalic, &WorkingSettings::italicValue);
}

void frmSigSetup::reject()
{
    cmdCancel->click();
}

void frmSigSetup::showEvent(QShowEvent *event)
{
    markChosenSwatch();
    QDialog::showEvent(event);
    // The dialog is only ever shown modally, so each showing is an
    // activation.
    Form_Activate();
}

void frmSigSetup::Form_Load()
{
    for (int i = 0; i < ColourIndex::paletteSize; ++i)
        runtime::setBackground(picColour[i], ColourIndex::colour(i));
    lblTip->setText(tr("Tip: Make a copy of the file your e-mail program uses for your signature. Give this file a "
                       "name like sigbase.txt. Enter this as the 'base file'.")
                    + QLatin1String("\r\n\r\n")
                    + tr("Enter the original file which your e-mail program uses as the 'Sig file'."));
    // A screen reader would read the carriage returns out; it gets plain
    // line breaks.
    lblTip->setAccessibleName(QString(lblTip->text()).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void frmSigSetup::Form_Activate()
{
    // The font list is filled, and matched against the quote box font, once
    // per run; later showings keep what the user left.
    if (cboFont->count() > 0)
        return;
    cboFont->clear();
    QStringList families = runtime::installedFamilies();
    std::stable_sort(families.begin(), families.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    cboFont->addItems(families);
    cboFont->setCurrentIndex(-1);
    // Whole names, case significant; where several match, the last stays.
    const QString current = m_quoteBox.fontName();
    for (int n = 0; n < cboFont->count(); ++n) {
        if (cboFont->itemText(n) == current)
            cboFont->setCurrentIndex(n);
    }
}

void frmSigSetup::picColour_Click(int index)
{
    runtime::setBackground(picChosen, runtime::background(picColour[index]));
    m_settings.chosencolour = static_cast<qint16>(index);
    markChosenSwatch();
}

// What a screen reader reports as checked: the swatch of chosencolour, which
// the settings load sets without the dialog's knowing.
void frmSigSetup::markChosenSwatch()
{
    for (ColourSwatch *swatch : picColour)
        swatch->setChosen(swatch->index() == m_settings.chosencolour);
}

void frmSigSetup::selectSizeEntry()
{
    const int entry = cboSize->findText(cboSize->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry >= 0 && entry != cboSize->currentIndex())
        cboSize->setCurrentIndex(entry);
}

void frmSigSetup::cmdOK_Click()
{
    runtime::guarded(this, [this] {
        m_quoteBox.setColour(runtime::background(picChosen));
        m_quoteBox.setFontName(cboFont->currentText());
        m_quoteBox.setFontSize(runtime::leadingNumber(cboSize->currentText()));
        m_quoteBox.setFontBold(chkBold->isChecked());
        m_quoteBox.setFontItalic(chkItalic->isChecked());

        checkSignatureFiles();

        runtime::SettingsStore store;
        StoredSettings::save(store, m_settings);
        hide();
    });
}

void frmSigSetup::cmdCancel_Click()
{
    hide();
}

SignatureSettings signatureSettings(const WorkingSettings &settings)
{
    return {settings.enableValue, settings.baseFile, settings.sigFile};
}

void frmSigSetup::checkSignatureFiles()
{
    // A missing file while the box is ticked is warned of and unticks the
    // box, so the save that follows stores the feature as disabled. With the
    // box unticked in a run that began enabled, the live file has its plain
    // signature put back; a failing copy throws before the save.
    const SignatureCheck check = SignatureFiles::checkAndRestore(signatureSettings(m_settings), m_settings.origvalue,
                                                                 ProgramFiles::inUse(m_quoteSources));
    for (const QString &warning : check.warnings) {
        runtime::MessageBox::warning(this, warning);
        chkEnable->setChecked(false);
    }
}
