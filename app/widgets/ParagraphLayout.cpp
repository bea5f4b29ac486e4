// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParagraphLayout.h"

#include <QPlainTextEdit>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

// Swaps in a document whose layout aligns each block by its own text whenever the block's
// rectangle is asked for. Text already in the box is not carried over, so install() comes before
// filling it.
void ParagraphLayout::install(QPlainTextEdit *box)
{
    auto *document = new QTextDocument(box);
    document->setDocumentLayout(new ParagraphLayout(document));
    box->setDocument(document);
}

ParagraphLayout::ParagraphLayout(QTextDocument *document)
    : QPlainTextDocumentLayout(document)
{
}

QRectF ParagraphLayout::blockBoundingRect(const QTextBlock &block) const
{
    // This comes first: where it has to lay the block out, it sets the document's own text option,
    // which would undo the alignment.
    const QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
    QTextLayout *layout = block.layout();
    if (!layout)
        return rect;
    // The lines are broken already; the alignment only moves them, when
    // they are drawn and measured.
    const Qt::LayoutDirection direction = block.text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    QTextOption option = layout->textOption();
    // Right to left, AlignLeft becomes AlignRight; centred text stays centred.
    const Qt::Alignment alignment = QStyle::visualAlignment(direction, document()->defaultTextOption().alignment());
    if (option.alignment() != alignment) {
        option.setAlignment(alignment);
        layout->setTextOption(option);
    }
    return rect;
}
