#pragma once

#include <QList>
#include <QPointF>
#include <QtGlobal>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// The lines a redraw of the job preview has drawn, a table per pen (colour and width), so that a
// line whose ends fall on the same whole pixels as one already drawn with that pen (either way
// round) is left out: dense jobs (fills, serpentines) put many of them on top of each other, and
// go back over them. And the record of what a stretch of drawing asked of the tables (its
// touches and answers), so that a stretch worked out on one thread sends the same lines when it
// is sent on another.
class DrawnLines
{
public:
    // What a stretch asked of the lines already drawn: for each slot of the table it read, the
    // line it asked about first and whether the slot held it, and the line the slot held when the
    // stretch was through. A stretch that finds the same answers sends the same lines.
    struct Touches
    {
        struct First
        {
            quint64 key = 0;
            quint32 at = 0; // the pen's set in the upper bits, the slot in the lower
            bool held = false;
        };
        std::vector<First> first;
        // The line each slot of first held at the end.
        std::vector<quint64> last;
    };

    // Every answer a stretch got, in the order of its questions: a stretch sent again with them
    // sends the same lines without asking the table. A first question's answer is the one it got
    // where it was asked; setFirstAnswers puts in the ones touches give.
    struct Answers
    {
        std::vector<quint64> bits;
        // The place of each first question of the stretch's touches among all its questions.
        std::vector<quint32> firsts;
        size_t count = 0;
        bool at(size_t question) const { return (bits[question >> 6] >> (question & 63)) & 1; }
        void set(size_t question, bool held)
        {
            const quint64 bit = quint64(1) << (question & 63);
            bits[question >> 6] = held ? bits[question >> 6] | bit : bits[question >> 6] & ~bit;
        }
        void setFirstAnswers(const Touches &touches);
    };

    // A pen as the tables and tallies name it: its colour, and its width in the low byte.
    static quint64 penKey(quint32 rgb, int width) { return quint64(rgb) << 8 | quint64(width & 0xff); }
    // A line as the tables name it: the whole pixels of its ends (each coordinate rounded half away
    // from zero and held within 32000 of the origin), the lesser end first, so that a line and the
    // same line the other way round are one.
    static quint64 lineKey(QPointF a, QPointF b);

    // A redraw starts: every table is emptied (the pens stay) and questions are put as they come.
    void restart();
    // Questions are put to the tables as they come.
    void stopAsking() { m_askOnly = false; }
    // Starts with the pens of another pen's tables, in their order, so that touches name the
    // same tables here and there, and no line drawn yet. Asking: the questions are only put (once
    // the stretch is through), and the tables are made; a pen given its answers needs none.
    void restartLike(const QList<quint64> &pens, bool asking);
    // Whether the questions are only put: the lines found new go no further.
    bool asking() const { return m_askOnly; }
    QList<quint64> pens() const { return m_drawnPens; }
    // The table of a pen, made at its first use.
    size_t penIndex(quint32 rgb, int width)
    {
        // Lines come in runs of one pen: the last one asked about is looked at first.
        const quint64 pen = penKey(rgb, width);
        return m_lastPen && m_lastPen->first == pen ? m_lastPen->second : findPen(pen);
    }
    // Whether a line with ends on the same whole pixels was drawn with the pen already; from now
    // on it has been. Always true while asking.
    bool drawnAlready(QPointF a, QPointF b, quint32 rgb, int width)
    {
        // A painting pen takes every answer in turn: the one call it makes for each line.
        if (m_given)
            return m_givenNext < m_given->count && m_given->at(m_givenNext++);
        return lookUp(a, b, rgb, width);
    }

    // Notes every question asked of the table from now until takeTouches.
    void startTouches();
    Touches takeTouches();
    // Whether the table gives every first question of the stretch the answer it gave then.
    bool touchesHold(const Touches &touches) const;
    // Leaves the table as the stretch left it, without sending its lines.
    void applyTouches(const Touches &touches);
    // How many questions were asked since startTouches.
    size_t touchCount() const { return m_touchQuestions; }
    // Gives every first question of the stretch the answer the table gives it now, and leaves the
    // table as the stretch left it.
    void answerTouches(Touches &touches);

    // From now until takeAnswers every answer is noted (with touches noted too).
    void startAnswers();
    Answers takeAnswers();
    // From now on questions are not asked of the table: they get these answers, in turn.
    void answerWith(const Answers *answers)
    {
        m_given = answers;
        m_givenNext = 0;
    }

private:
    bool lookUp(QPointF a, QPointF b, quint32 rgb, int width);
    size_t findPen(quint64 pen);
    // Whether the slot at holds the line key, which it holds from now on.
    bool ask(quint32 at, quint64 key);

    // The lines lately drawn with one pen, as their ends' whole pixels: a table of fixed size
    // where a newer line takes the place of an older one, so that it stays small enough to be
    // fast. It only saves work: a line it has forgotten is drawn again, which changes nothing.
    class LineSet
    {
    public:
        static constexpr int Bits = 16;
        static constexpr quint32 Mask = (1u << Bits) - 1;
        static quint32 slotOf(quint64 key)
        {
            return quint32(((key ^ (key >> 29)) * 0x9E3779B97F4A7C15ull) >> (64 - Bits));
        }
        quint64 &at(quint32 slot) { return m_slots[slot]; }
        quint64 at(quint32 slot) const { return m_slots[slot]; }
        void clear() { std::fill(m_slots.begin(), m_slots.end(), Empty); }
        // No line has this key: a whole pixel of its ends is never 32767 (they are kept within
        // 32000 of the origin). Slots of eight bytes keep the table small enough to stay in cache.
        static constexpr quint64 Empty = 0x7fff7fff7fff7fffull;

    private:
        std::vector<quint64> m_slots = std::vector<quint64>(size_t(1) << Bits, Empty);
    };
    // Lines drawn in this redraw, one set per pen (colour and width).
    QList<quint64> m_drawnPens;
    std::optional<std::pair<quint64, size_t>> m_lastPen; // the pen penIndex() found last, and its index
    std::vector<LineSet> m_drawn;
    // A slot of the tables by its place in Touches: the pen's set in the upper bits.
    quint64 &slotAt(quint32 at) { return m_drawn[at >> LineSet::Bits].at(at & LineSet::Mask); }
    quint64 slotAt(quint32 at) const { return m_drawn[at >> LineSet::Bits].at(at & LineSet::Mask); }
    // The first questions asked of each slot while touches are noted: a slot's bit is set once
    // asked.
    void noteTouch(quint32 at, quint64 key, bool held);
    bool m_noteTouches = false;
    // Whether every slot not written since the tables were last emptied whole is empty, and
    // whether any was written since (the touches of an asking stretch name them all).
    bool m_clean = false;
    bool m_cleanWritten = false;
    bool m_noteAnswers = false;
    Answers m_answers;
    const Answers *m_given = nullptr;
    bool m_askOnly = false;
    // An asking pen's questions, each a slot and the line asked about, put to the tables once the
    // stretch is through: a few ahead are fetched from memory while one is answered.
    std::vector<std::pair<quint32, quint64>> m_deferred;
    void askDeferred();
    size_t m_givenNext = 0;
    Touches m_touches;
    size_t m_touchQuestions = 0;
    std::vector<quint64> m_asked;
};
