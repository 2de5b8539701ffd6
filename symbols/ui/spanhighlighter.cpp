/*
 * Colours text from a provider's spans, kept until the document's revision changes. highlightBlock
 * and colourAt both get them through spans(), so the provider is not run again for unchanged text
 * unless refresh asks for it.
 */
#include "symbols/ui/spanhighlighter.h"

#include <QTextDocument>

#include <algorithm>

SpanHighlighter::SpanHighlighter(QTextDocument *document, Provider provider)
    : QSyntaxHighlighter(document)
    , m_provider(std::move(provider))
{ }

void SpanHighlighter::refresh()
{
    // -1 matches no revision, so the next call of spans() asks the provider.
    m_revision = -1;
    rehighlight();
}

const QList<Iso15434::Span> &SpanHighlighter::spans()
{
    if (m_revision != document()->revision()) {
        m_spans = m_provider(document()->toPlainText());
        m_revision = document()->revision();
    }
    return m_spans;
}

quint32 SpanHighlighter::colourAt(int position)
{
    quint32 rgb = Iso15434::Black;
    // No early exit: the last span over a position wins, as it does in highlightBlock.
    for (const Iso15434::Span &span : spans())
        if (position >= span.start && position < span.start + span.length)
            rgb = span.rgb;
    return rgb;
}

void SpanHighlighter::setMark(int start, int length)
{
    m_markStart = start;
    m_markLength = length;
}

void SpanHighlighter::highlightBlock(const QString &text)
{
    const int start = currentBlock().position();
    const int end = start + int(text.size());
    for (const Iso15434::Span &span : spans()) {
        // A block at 10 with 5 characters and a span from 8 up to 12 give 10 and 12: characters 0
        // and 1 of the block.
        const int from = std::max(span.start, start);
        const int to = std::min(span.start + span.length, end);
        if (from < to)
            setFormat(from - start, to - from, QColor::fromRgb(span.rgb));
    }
    // One character at a time, as format() returns the span's colour just set there and the mark
    // must keep it.
    for (int i = std::max(m_markStart, start); i < std::min(m_markStart + m_markLength, end); ++i) {
        QTextCharFormat marked = format(i - start);
        marked.setBackground(QColor(255, 210, 210));
        marked.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        marked.setUnderlineColor(Qt::red);
        setFormat(i - start, 1, marked);
    }
}
