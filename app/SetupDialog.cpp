// SPDX-License-Identifier: GPL-3.0-or-later
#include "SetupDialog.h"

#include "app/SwatchColours.h"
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
// common name of the colour it shows, translated; the last is the default
// colour.
const char *const colourNames[] = {
    QT_TRANSLATE_NOOP("SetupDialog", "Black"),  QT_TRANSLATE_NOOP("SetupDialog", "Navy"),
    QT_TRANSLATE_NOOP("SetupDialog", "Green"),  QT_TRANSLATE_NOOP("SetupDialog", "Teal"),
    QT_TRANSLATE_NOOP("SetupDialog", "Maroon"), QT_TRANSLATE_NOOP("SetupDialog", "Purple"),
    QT_TRANSLATE_NOOP("SetupDialog", "Olive"),  QT_TRANSLATE_NOOP("SetupDialog", "Silver"),
    QT_TRANSLATE_NOOP("SetupDialog", "Grey"),   QT_TRANSLATE_NOOP("SetupDialog", "Blue"),
    QT_TRANSLATE_NOOP("SetupDialog", "Lime"),   QT_TRANSLATE_NOOP("SetupDialog", "Cyan"),
    QT_TRANSLATE_NOOP("SetupDialog", "Red"),    QT_TRANSLATE_NOOP("SetupDialog", "Magenta"),
    QT_TRANSLATE_NOOP("SetupDialog", "Yellow"), QT_TRANSLATE_NOOP("SetupDialog", "White"),
    QT_TRANSLATE_NOOP("SetupDialog", "Default")};
static_assert(std::size(colourNames) == ColourIndex::count);

const char *const sizeEntries[] = {"8",  "9",  "10", "11", "12", "14", "16", "18", "20",
                                   "22", "24", "28", "32", "36", "40", "48", "72"};

using runtime::named;

QList<ColourSwatch *> makeSwatches(QWidget *frame)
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

SetupDialog::SetupDialog(WorkingSettings &settings, const QuoteBox &quoteBox, const QuoteSources &quoteSources,
                         QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , enableCheckBox(named(new DesignCheckBox(tr("Enable Auto Signature quotes"), this), "chkEnable"))
    , filesFrame(named(new CaptionFrame(QString(), this), "Frame1"))
    , baseFileLabel(named(new DesignLabel(tr("Base file:"), filesFrame), "Label1"))
    , baseFileEdit(named(new DesignLineEdit(QStringLiteral("c:\\mail\\sigbase.txt"), filesFrame), "txtBase"))
    , sigFileLabel(named(new DesignLabel(tr("Sig file:"), filesFrame), "Label2"))
    , sigFileEdit(named(new DesignLineEdit(QStringLiteral("c:\\mail\\sig.txt"), filesFrame), "txtSig"))
    , tipLabel(named(new DesignLabel(QString(), filesFrame), "lblTip"))
    , colourFrame(named(new CaptionFrame(tr("Background Colour"), this), "Frame2"))
    , defaultLabel(named(new DesignLabel(tr("Default:"), colourFrame), "Label3"))
    , customLabel(named(new DesignLabel(tr("Custom:"), colourFrame), "Label4"))
    , swatches(makeSwatches(colourFrame))
    , preview(named(new ColourSwatch(colourFrame), "picChosen"))
    , fontFrame(named(new CaptionFrame(tr("Font"), this), "Frame3"))
    , fontComboBox(named(new QComboBox(fontFrame), "cboFont"))
    , sizeComboBox(named(new DesignComboBox(fontFrame), "cboSize"))
    , boldCheckBox(named(new DesignCheckBox(tr("Bold"), fontFrame), "chkBold"))
    , italicCheckBox(named(new DesignCheckBox(tr("Italic"), fontFrame), "chkItalic"))
    , okButton(named(new QPushButton(tr("OK"), this), "cmdOK"))
    , cancelButton(named(new QPushButton(tr("Cancel"), this), "cmdCancel"))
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
    colourSwatches();
    writeTip();
    showSettings();
    keepEdits();
}

SetupDialog::~SetupDialog() = default;

// The window, its controls at their places in the design, and the design's
// own looks: the tip's border, the colours of the default swatch and of the
// preview, the default button.
void SetupDialog::layOut()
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

    tipLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
    tipLabel->setLineWidth(1);
    tipLabel->setWordWrap(true);
    tipLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    runtime::setBackground(swatches[ColourIndex::defaultColour], SwatchColours::colour(ColourIndex::defaultColour));
    runtime::setBackground(preview, runtime::Colour::fixed(QColor(255, 128, 255)));
    okButton->setDefault(true);
}

void SetupDialog::fitCaptions()
{
    // The check box stands for Frame1's caption: it hides the frame's edge
    // behind it.
    enableCheckBox->setAutoFillBackground(true);
    // Where the installed fonts are wider than the design's, the caption
    // of the feature's switch would be cut off; it may grow along the
    // frame's edge, where nothing else stands.
    enableCheckBox->resize(qBound(enableCheckBox->width(), enableCheckBox->sizeHint().width(),
                                  filesFrame->geometry().right() - enableCheckBox->x()),
                           enableCheckBox->height());
    baseFileLabel->adjustSize();
    sigFileLabel->adjustSize();
}

void SetupDialog::nameForScreenReaders()
{
    // Names for screen readers, where no caption gives one.
    baseFileEdit->setAccessibleName(tr("Base file"));
    sigFileEdit->setAccessibleName(tr("Sig file"));
    for (int i = 0; i < swatches.size(); ++i)
        swatches[i]->setAccessibleName(tr(colourNames[i]));
    preview->setAccessibleName(tr("Chosen colour"));
    ScreenReader::announceByName(fontComboBox, tr("Font"));
    ScreenReader::announceByName(sizeComboBox, tr("Size"));
}

void SetupDialog::fillSizeList()
{
    sizeComboBox->setEditable(true);
    // A typed size stays the box's text as typed: not completed to an entry
    // that it begins ("1" is not "10"), nor added to the list.
    sizeComboBox->setCompleter(nullptr);
    sizeComboBox->setInsertPolicy(QComboBox::NoInsert);
    for (const char *entry : sizeEntries)
        sizeComboBox->addItem(QLatin1String(entry));
    // The entry equal to the text is the current one, so that the open list
    // shows it and the arrow keys step from it. Making it current leaves the
    // text, equal to it, as it stands.
    connect(sizeComboBox, &QComboBox::editTextChanged, this, &SetupDialog::selectSizeEntry);
    sizeComboBox->setEditText(QStringLiteral("10"));
}

void SetupDialog::setTabOrderAsDesigned()
{
    QWidget *const tabOrder[] = {enableCheckBox, baseFileEdit, sigFileEdit,
                                 swatches[0],    swatches[1],  swatches[2],
                                 swatches[3],    swatches[4],  swatches[5],
                                 swatches[6],    swatches[7],  swatches[8],
                                 swatches[9],    swatches[10], swatches[11],
                                 swatches[12],   swatches[13], swatches[14],
                                 swatches[15],   preview,      swatches[ColourIndex::defaultColour],
                                 fontComboBox,   sizeComboBox, boldCheckBox,
                                 italicCheckBox, okButton,     cancelButton};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void SetupDialog::connectHandlers()
{
    for (ColourSwatch *swatch : swatches)
        connect(swatch, &ColourSwatch::clicked, this, &SetupDialog::chooseColour);
    connect(okButton, &QPushButton::clicked, this, &SetupDialog::applyAndSave);
    connect(cancelButton, &QPushButton::clicked, this, &SetupDialog::cancel);
}

// Once the swatches have their colours: the design contents give way to the
// settings.
void SetupDialog::showSettings()
{
    enableCheckBox->setChecked(m_settings.enabled);
    baseFileEdit->setText(m_settings.baseFile);
    sigFileEdit->setText(m_settings.sigFile);
    runtime::setBackground(preview, runtime::background(swatches.at(m_settings.chosenColour)));
    sizeComboBox->setEditText(m_settings.sizeText);
    boldCheckBox->setChecked(m_settings.bold);
    italicCheckBox->setChecked(m_settings.italic);
}

// Each edit of a control goes into the working copy as it is made, whoever
// makes it: the user, the font list's first filling, the file checks that
// untick the box. A swatch's click sets the colour itself.
void SetupDialog::keepEdits()
{
    const auto keepTick = [this](QCheckBox *box, bool WorkingSettings::*ticked) {
        connect(box, &QCheckBox::toggled, this, [this, ticked](bool now) { m_settings.*ticked = now; });
    };
    const auto keepText = [this](auto *control, auto changed, QString WorkingSettings::*text) {
        connect(control, changed, this, [this, text](const QString &now) { m_settings.*text = now; });
    };
    keepTick(enableCheckBox, &WorkingSettings::enabled);
    keepText(baseFileEdit, &QLineEdit::textChanged, &WorkingSettings::baseFile);
    keepText(sigFileEdit, &QLineEdit::textChanged, &WorkingSettings::sigFile);
    keepText(fontComboBox, &QComboBox::currentTextChanged, &WorkingSettings::fontName);
    keepText(sizeComboBox, &QComboBox::editTextChanged, &WorkingSettings::sizeText);
    keepTick(boldCheckBox, &WorkingSettings::bold);
    keepTick(italicCheckBox, &WorkingSettings::italic);
}

void SetupDialog::reject()
{
    cancelButton->click();
}

void SetupDialog::showEvent(QShowEvent *event)
{
    markChosenSwatch();
    QDialog::showEvent(event);
    // The dialog is only ever shown modally, so each showing is an
    // activation.
    fillFontList();
}

// The palette's colours for the swatches of the palette; the default
// colour's swatch has its colour from the layout.
void SetupDialog::colourSwatches()
{
    for (int i = 0; i < ColourIndex::paletteSize; ++i)
        runtime::setBackground(swatches[i], SwatchColours::colour(i));
}

void SetupDialog::writeTip()
{
    tipLabel->setText(tr("Tip: Make a copy of the file your e-mail program uses for your signature. Give this file a "
                         "name like sigbase.txt. Enter this as the 'base file'.")
                      + QLatin1String("\r\n\r\n")
                      + tr("Enter the original file which your e-mail program uses as the 'Sig file'."));
    // A screen reader would read the carriage returns out; it gets plain
    // line breaks.
    tipLabel->setAccessibleName(QString(tipLabel->text()).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

void SetupDialog::fillFontList()
{
    // The font list is filled, and matched against the quote box font, once
    // per run; later showings keep what the user left.
    if (fontComboBox->count() > 0)
        return;
    QStringList families = runtime::installedFamilies();
    std::stable_sort(families.begin(), families.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    fontComboBox->addItems(families);
    fontComboBox->setCurrentIndex(-1);
    // Whole names, case significant; where several match, the last stays.
    const QString current = m_quoteBox.fontName();
    for (int n = 0; n < fontComboBox->count(); ++n) {
        if (fontComboBox->itemText(n) == current)
            fontComboBox->setCurrentIndex(n);
    }
}

void SetupDialog::chooseColour(int index)
{
    runtime::setBackground(preview, runtime::background(swatches[index]));
    m_settings.chosenColour = static_cast<qint16>(index);
    markChosenSwatch();
}

// What a screen reader reports as checked: the swatch of chosenColour, which
// the settings load sets without the dialog's knowing.
void SetupDialog::markChosenSwatch()
{
    for (ColourSwatch *swatch : swatches)
        swatch->setChosen(swatch->index() == m_settings.chosenColour);
}

void SetupDialog::selectSizeEntry()
{
    const int entry = sizeComboBox->findText(sizeComboBox->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (entry >= 0 && entry != sizeComboBox->currentIndex())
        sizeComboBox->setCurrentIndex(entry);
}

void SetupDialog::applyAndSave()
{
    runtime::guarded(this, [this] {
        m_quoteBox.setColour(runtime::background(preview));
        m_quoteBox.setFontName(fontComboBox->currentText());
        m_quoteBox.setFontSize(runtime::leadingNumber(sizeComboBox->currentText()));
        m_quoteBox.setFontBold(boldCheckBox->isChecked());
        m_quoteBox.setFontItalic(italicCheckBox->isChecked());

        checkSignatureFiles();

        runtime::SettingsStore store;
        StoredSettings::save(store, m_settings);
        hide();
    });
}

void SetupDialog::cancel()
{
    hide();
}

SignatureSettings signatureSettings(const WorkingSettings &settings)
{
    return {settings.enabled, settings.baseFile, settings.sigFile};
}

void SetupDialog::checkSignatureFiles()
{
    // A missing file while the box is ticked is warned of and unticks the
    // box, so the save that follows stores the feature as disabled. With the
    // box unticked in a run that began enabled, the live file has its plain
    // signature put back; a failing copy throws before the save.
    const SignatureCheck check =
        SignatureFiles::checkAndRestore(signatureSettings(m_settings), m_settings.enabledAtStart,
                                        ProgramFiles::inUse(m_quoteSources));
    for (const QString &warning : check.warnings) {
        runtime::MessageBox::warning(this, warning);
        enableCheckBox->setChecked(false);
    }
}
