// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutBox.h"

#include "app/widgets/DesignLabel.h"
#include "app/widgets/FocusCues.h"
#include "app/widgets/OwnPainting.h"
#include "app/widgets/ProgramIcon.h"
#include "app/widgets/ScreenReader.h"
#include "app/widgets/TitleBarIcon.h"
#include "runtime/gui/Colour.h"
#include "runtime/gui/Fonts.h"
#include "runtime/gui/Layout.h"
#include "runtime/gui/Screen.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <iterator>

namespace {

constexpr int clientWidth = 5100;
constexpr int clientHeight = 4155;
// Where the box's client area stands on the screen, wherever the main
// window is.
constexpr int screenLeft = 2055;
constexpr int screenTop = 2040;

// The box's controls in twips, front to back: where two overlap, the one
// listed first lies in front.
constexpr runtime::TwipsPlace aboutBoxLayout[] = {
    {"Command1", 3480, 3600, 1212, 372},  {"Label4", 1440, 3000, 3255, 495},    {"Label3(2)", 1440, 2640, 2505, 195},
    {"Label3(1)", 1440, 2400, 2355, 195}, {"Label3(0)", 1440, 2160, 1890, 195}, {"Label2", 3840, 1440, 612, 372},
    {"Label1(1)", 1344, 144, 3132, 1692}, {"Label1(0)", 1320, 120, 3132, 1692}, {"Image1", 465, 405, 480, 480},
};

// The straight lines, from one end to the other in twips, front to back.
// They lie clear of every control.
enum class Ink { White, Workspace };

struct TwipsLine
{
    const char *name;
    int x1;
    int y1;
    int x2;
    int y2;
    Ink ink;
    int widthPixels;
};

constexpr TwipsLine aboutBoxLines[] = {
    // The separator: a shadow with a white line just below it, etched.
    {"Line5(1)", 264, 1932, 4824, 1932, Ink::White, 1},
    {"Line5(0)", 240, 1920, 4800, 1920, Ink::Workspace, 1},
    // The raised frame round the icon: lit from the upper left.
    {"Line4", 240, 960, 1080, 960, Ink::Workspace, 2},
    {"Line3", 1080, 240, 1080, 960, Ink::Workspace, 2},
    {"Line2", 240, 240, 240, 960, Ink::White, 2},
    {"Line1", 240, 240, 1080, 240, Ink::White, 2},
};

// The application workspace colour of the system, in the role that Qt
// styles use for the shadowed edge of a raised or etched frame.
constexpr QPalette::ColorRole workspaceRole = QPalette::Dark;

const QColor navy(0, 0, 128);
const QColor darkCyan(0, 128, 128);

// A text in a colour of its own stays at least this far from the window
// colour behind it (WCAG 2's ratio for large text), so that it still reads
// under a dark palette. On the default light palette the design's colours
// pass as they are.
constexpr double leastContrast = 3.0;
// The shadowed lines are an edge, not a text: they stay at least this far
// from the window colour, as far as the light palettes of the styles put
// their shadow (Fusion's about 2.3), which they then keep as they are.
constexpr double leastLineContrast = 2.0;

void ink(QLabel *label, const QColor &design, const QColor &behind)
{
    static_cast<DesignLabel *>(label)->setInk(runtime::readableOn(design, behind, leastContrast));
}

// The box's lines, painted behind its controls. A line covers the pixels
// from one end to the other and reaches its width to the right of a
// vertical line and below a horizontal one, so the frame's corners close.
class LineArt : public QWidget
{
public:
    explicit LineArt(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("LineArt"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    bool event(QEvent *event) override
    {
        const bool handled = QWidget::event(event);
        keepOwnPainting(this, event, 0);
        return handled;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The system's colours, whatever a desktop's style sheet gives the
        // box; the shadow reads on the window colour, as the texts do.
        const QPalette system = runtime::systemPalette(this);
        const QColor shadow =
            runtime::readableOn(system.color(workspaceRole), system.color(QPalette::Window), leastLineContrast);
        for (auto line = std::rbegin(aboutBoxLines); line != std::rend(aboutBoxLines); ++line) {
            const QPoint from(runtime::twipsToPixels(line->x1), runtime::twipsToPixels(line->y1));
            const QPoint to(runtime::twipsToPixels(line->x2), runtime::twipsToPixels(line->y2));
            const int width = runtime::designPixels(line->widthPixels);
            painter.fillRect(QRect(from, QSize(to.x() - from.x() + width, to.y() - from.y() + width)),
                             line->ink == Ink::White ? QColor(Qt::white) : shadow);
        }
    }
};

QFont msSansSerif(bool bold)
{
    return runtime::msSansSerif(8.25, bold);
}

DesignLabel *label(const char *name, const QString &text, QWidget *parent)
{
    auto *l = runtime::named(new DesignLabel(text, parent), name);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QLabel *titleCopy(const char *name, QWidget *parent)
{
    DesignLabel *l = label(name, QStringLiteral("Tellomir"), parent);
    runtime::setDesignFont(l, runtime::designFont(QStringLiteral("Times New Roman"), 36, true, true));
    l->setWordWrap(true);
    return l;
}

DesignLabel *makerLine(const char *name, const QString &text, QWidget *parent)
{
    DesignLabel *l = label(name, text, parent);
    runtime::setDesignFont(l, msSansSerif(false));
    return l;
}

QLabel *version(QWidget *parent)
{
    // No font of its own: it shows the box's bold font.
    DesignLabel *l = label("Label2", AboutBox::tr("32-bit v1.51"), parent);
    l->setWordWrap(true);
    return l;
}

QLabel *tip(QWidget *parent)
{
    DesignLabel *l =
        makerLine("Label4", AboutBox::tr("See the Readme file for info on editing the quotes list."), parent);
    l->setWordWrap(true);
    l->setOpaque(true);
    return l;
}

QLabel *icon(QWidget *parent)
{
    auto *l = runtime::named(new QLabel(parent), "Image1");
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setPixmap(programPixmap());
    return l;
}

QPushButton *cool(QWidget *parent)
{
    auto *b = runtime::named(new QPushButton(AboutBox::tr("Cool"), parent), "Command1");
    runtime::setDesignFont(b, msSansSerif(false));
    b->setDefault(true);
    return b;
}

} // namespace

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , coolButton(cool(this))
    , tipLabel(tip(this))
    , makerLabels{makerLine("Label3(0)", AboutBox::tr("Copyright (c) 2026 Tellomir developers"), this),
                  makerLine("Label3(1)", AboutBox::tr("E-mail: tellomir@example.org"), this),
                  makerLine("Label3(2)", AboutBox::tr("Web: https://example.org/tellomir"), this)}
    , versionLabel(version(this))
    , titleLabels{titleCopy("Label1(0)", this), titleCopy("Label1(1)", this)}
    , iconLabel(icon(this))
{
    setObjectName(QStringLiteral("Form2"));
    // A screen reader reads the title once, from its front copy, and passes
    // over the pictures: the icon and the lines.
    ScreenReader::leaveOut(titleLabels[0]);
    ScreenReader::leaveOut(iconLabel);
    setWindowTitle(tr("About Tellomir"));
    setWindowIcon(noTitleBarIcon());
    runtime::setDesignFont(this, msSansSerif(true));
    // Cool, which has the focus, shows it from the start.
    FocusCues::showFromTheStart(this);
    inkTexts();
    runtime::setFixedClientSize(this, clientWidth, clientHeight);

    auto *lines = new LineArt(this);
    ScreenReader::leaveOut(lines);
    lines->setGeometry(rect());
    runtime::placeControls(this, aboutBoxLayout);
    for (QLabel *line : makerLabels)
        line->adjustSize();
    runtime::stackAsListed(this, aboutBoxLayout);
    lines->lower();

    runtime::placeClientOnScreen(this, screenLeft, screenTop);
    coolButton->setFocus();
    connect(coolButton, &QPushButton::clicked, this, &QDialog::accept);
}

AboutBox::~AboutBox() = default;

// The title and the version in their design colours, where they read on the
// window colour behind them.
void AboutBox::inkTexts()
{
    const QColor behind = runtime::systemPalette(this).color(QPalette::Window);
    ink(titleLabels[0], navy, behind);
    ink(titleLabels[1], darkCyan, behind);
    ink(versionLabel, navy, behind);
}

void AboutBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        inkTexts();
    QDialog::changeEvent(event);
}

void AboutBox::keyPressEvent(QKeyEvent *event)
{
    // The box has no cancel button: Escape leaves it open.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
