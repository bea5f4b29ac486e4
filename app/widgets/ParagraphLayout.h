// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextDocumentLayout>

class QPlainTextEdit;

// The layout of a plain text box in which each paragraph (each line of the
// text) takes its own direction from its first strong character: one that
// begins right to left is aligned to the right, where its leading spaces
// then indent it. A plain text box otherwise aligns every line alike, as
// its text option says.
class ParagraphLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT

public:
    // Gives box a fresh document laid out so.
    static void install(QPlainTextEdit *box);

    explicit ParagraphLayout(QTextDocument *document);

    // Every drawing, cursor place and hit test of a block asks for its
    // rectangle first, after its lines are laid out: here the block takes
    // the alignment of its direction.
    QRectF blockBoundingRect(const QTextBlock &block) const override;
};
