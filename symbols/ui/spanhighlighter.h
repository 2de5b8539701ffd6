#pragma once

#include "symbols/iso15434.h"

#include <QSyntaxHighlighter>

#include <functional>

// Colours a text box's characters from spans computed on its whole text, without touching the
// text, its undo history or its change signals.
class SpanHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    using Provider = std::function<QList<Iso15434::Span>(const QString &plainText)>;
    SpanHighlighter(QTextDocument *document, Provider provider);

    // Computes the spans again and recolours the whole box.
    void refresh();
    // The colour shown at a position of the box's plain text.
    quint32 colourAt(int position);
    // A run of the box's plain text marked as refused (a light red ground and a wavy red
    // underline, whatever its colour); length 0 for none. Takes effect at the next refresh.
    void setMark(int start, int length);
    bool markedAt(int position) const { return position >= m_markStart && position < m_markStart + m_markLength; }

protected:
    void highlightBlock(const QString &text) override;

private:
    const QList<Iso15434::Span> &spans();

    Provider m_provider;
    QList<Iso15434::Span> m_spans;
    int m_revision = -1;
    int m_markStart = 0;
    int m_markLength = 0;
};
