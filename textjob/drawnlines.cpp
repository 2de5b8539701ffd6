#include "textjob/drawnlines.h"

#include "core/numbers.h"

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

void DrawnLines::restart()
{
    m_askOnly = false;
    for (LineSet &set : m_drawn)
        set.clear();
    m_clean = true;
    m_cleanWritten = false;
}

void DrawnLines::restartLike(const QList<quint64> &pens, bool asking)
{
    m_noteTouches = false;
    m_noteAnswers = false;
    m_given = nullptr;
    m_askOnly = asking;
    m_deferred.clear();
    m_drawnPens = pens;
    m_lastPen.reset();
    if (asking) {
        // The tables an asking stretch leaves are emptied slot by slot as it ends (clean); only
        // ones used otherwise since are emptied whole.
        if (!m_clean || m_cleanWritten) {
            for (LineSet &set : m_drawn)
                set.clear();
        }
        m_drawn.resize(size_t(pens.size()));
        m_clean = true;
        m_cleanWritten = false;
    }
}

inline bool DrawnLines::ask(quint32 at, quint64 key)
{
    // The table keeps the newest line of each slot: a line it has forgotten is drawn again.
    quint64 &slot = slotAt(at);
    const bool held = slot == key;
    if (m_noteTouches)
        noteTouch(at, key, held);
    if (m_noteAnswers) {
        Answers &a = m_answers;
        if ((a.count >> 6) >= a.bits.size())
            a.bits.push_back(0);
        a.set(a.count++, held);
    }
    slot = key;
    return held;
}

namespace {

// A line as the tables name it (lineKey), worked out inside the look-up every line makes.
Q_ALWAYS_INLINE quint64 keyOf(QPointF a, QPointF b)
{
    // Every line the preview draws asks: the four coordinates are rounded two at a time.
#if defined(__SSE2__) && defined(__x86_64__)
    const __m128d low = _mm_set1_pd(-32000.0);
    const __m128d high = _mm_set1_pd(32000.0);
    const __m128d one = _mm_set1_pd(1.0);
    const auto whole = [&](QPointF p) {
        __m128d v = _mm_set_pd(p.y(), p.x());
        // What lround cannot hold in a long (beyond 2^63, infinities, not a number) it makes the
        // least long, which is held at the low end.
        const __m128d held = _mm_cmplt_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), v), _mm_set1_pd(9223372036854775808.0));
        v = _mm_or_pd(_mm_and_pd(held, v), _mm_andnot_pd(held, low));
        // Held first, rounded then: the same whole pixels, and within an int.
        v = _mm_min_pd(_mm_max_pd(v, low), high);
        const __m128d towardsZero = _mm_cvtepi32_pd(_mm_cvttpd_epi32(v));
        const __m128d rest = _mm_sub_pd(v, towardsZero); // exact
        const __m128d up = _mm_and_pd(_mm_cmpge_pd(rest, _mm_set1_pd(0.5)), one);
        const __m128d down = _mm_and_pd(_mm_cmple_pd(rest, _mm_set1_pd(-0.5)), one);
        return _mm_cvttpd_epi32(_mm_add_pd(towardsZero, _mm_sub_pd(up, down)));
    };
    // Both ends' four 16-bit halves in one word: a's in the low half, b's in the high.
    const __m128i ends = _mm_unpacklo_epi64(whole(a), whole(b));
    const quint64 both = quint64(_mm_cvtsi128_si64(_mm_packs_epi32(ends, ends)));
    const quint64 ka = both & 0xffffffffu;
    const quint64 kb = both >> 32;
#else
    const auto px
        = [](double v) { return quint64(quint16(qint16(std::clamp(Numbers::roundHalfAway(v), -32000L, 32000L)))); };
    const quint64 ka = px(a.x()) | px(a.y()) << 16;
    const quint64 kb = px(b.x()) | px(b.y()) << 16;
#endif
    return ka < kb ? ka | kb << 32 : kb | ka << 32;
}

} // namespace

quint64 DrawnLines::lineKey(QPointF a, QPointF b)
{
    return keyOf(a, b);
}

bool DrawnLines::lookUp(QPointF a, QPointF b, quint32 rgb, int width)
{
    // A line whose ends fall on the same whole pixels as one already drawn in the same pen
    // adds nothing: dense jobs (fills, serpentines) put many of them on top of each other.
    // Either way round: a serpentine goes back over the line it came along.
    const quint64 key = keyOf(a, b);
    const quint32 at = quint32(penIndex(rgb, width)) << LineSet::Bits | LineSet::slotOf(key);
    if (m_askOnly) {
        // What it finds goes no further: the questions are put later, in this order.
        m_deferred.emplace_back(at, key);
        return true;
    }
    m_clean = false;
    return ask(at, key);
}

size_t DrawnLines::findPen(quint64 pen)
{
    qsizetype index = 0;
    while (index < m_drawnPens.size() && m_drawnPens.at(index) != pen)
        ++index;
    if (index == m_drawnPens.size()) {
        m_drawnPens.append(pen);
        m_drawn.emplace_back();
    }
    m_lastPen = std::pair(pen, size_t(index));
    return size_t(index);
}

void DrawnLines::askDeferred()
{
    constexpr size_t Ahead = 16;
    const size_t count = m_deferred.size();
    if (m_clean && m_noteTouches) {
        // The tables were empty when the stretch began: a slot is asked first while it is still
        // empty, and no line is held there then.
        m_touchQuestions += count;
        if (m_noteAnswers) {
            m_answers.bits.resize((m_answers.count + count + 63) / 64, 0);
            m_answers.firsts.reserve(m_answers.firsts.size() + count);
        }
        m_touches.first.reserve(m_touches.first.size() + count);
        m_cleanWritten = m_cleanWritten || count > 0;
        for (size_t i = 0; i < count; ++i) {
            if (i + Ahead < count)
                __builtin_prefetch(&slotAt(m_deferred[i + Ahead].first), 1);
            const auto [at, key] = m_deferred[i];
            quint64 &slot = slotAt(at);
            const bool held = slot == key;
            if (slot == LineSet::Empty) {
                m_touches.first.push_back({ key, at, false });
                if (m_noteAnswers)
                    m_answers.firsts.push_back(quint32(m_answers.count));
            }
            if (m_noteAnswers)
                m_answers.set(m_answers.count++, held);
            slot = key;
        }
        m_deferred.clear();
        return;
    }
    m_clean = m_clean && count == 0;
    for (size_t i = 0; i < count; ++i) {
        if (i + Ahead < count)
            __builtin_prefetch(&slotAt(m_deferred[i + Ahead].first), 1);
        ask(m_deferred[i].first, m_deferred[i].second);
    }
    m_deferred.clear();
}

void DrawnLines::startTouches()
{
    // Slots written before the touches are noted would not be emptied with the stretch's.
    m_clean = m_clean && !m_cleanWritten;
    // A bit a slot, small enough to stay near the processor, unlike the tables themselves.
    std::fill(m_asked.begin(), m_asked.end(), 0);
    const size_t reserve = m_touches.first.capacity();
    m_touches = Touches();
    m_touches.first.reserve(reserve);
    m_touchQuestions = 0;
    m_noteTouches = true;
}

void DrawnLines::startAnswers()
{
    startTouches();
    m_answers = Answers();
    m_noteAnswers = true;
}

DrawnLines::Answers DrawnLines::takeAnswers()
{
    askDeferred();
    m_noteAnswers = false;
    return std::exchange(m_answers, Answers());
}

void DrawnLines::Answers::setFirstAnswers(const Touches &touches)
{
    for (size_t i = 0; i < touches.first.size() && i < firsts.size(); ++i)
        set(firsts[i], touches.first[i].held);
}

void DrawnLines::noteTouch(quint32 at, quint64 key, bool held)
{
    ++m_touchQuestions;
    if (size_t(at >> 6) >= m_asked.size())
        m_asked.resize((m_drawn.size() << LineSet::Bits) / 64, 0);
    quint64 &word = m_asked[at >> 6];
    const quint64 bit = quint64(1) << (at & 63);
    if (word & bit)
        return;
    word |= bit;
    m_touches.first.push_back({ key, at, held });
    if (m_noteAnswers)
        m_answers.firsts.push_back(quint32(m_answers.count));
}

DrawnLines::Touches DrawnLines::takeTouches()
{
    askDeferred();
    m_noteTouches = false;
    // Every question leaves its line in the slot, so the table holds each slot's last one.
    m_touches.last.reserve(m_touches.first.size());
    for (const Touches::First &t : m_touches.first) {
        quint64 &slot = slotAt(t.at);
        m_touches.last.push_back(slot);
        // A clean table is left clean: its stretch's slots are all the stretch touched.
        if (m_clean)
            slot = LineSet::Empty;
    }
    m_cleanWritten = false;
    return std::exchange(m_touches, Touches());
}

bool DrawnLines::touchesHold(const Touches &touches) const
{
    for (const Touches::First &t : touches.first) {
        if ((t.at >> LineSet::Bits) >= m_drawn.size() || (slotAt(t.at) == t.key) != t.held)
            return false;
    }
    return true;
}

void DrawnLines::applyTouches(const Touches &touches)
{
    m_clean = false;
    for (size_t i = 0; i < touches.first.size(); ++i)
        slotAt(touches.first[i].at) = touches.last[i];
}

void DrawnLines::answerTouches(Touches &touches)
{
    m_clean = false;
    // A slot is first asked once in a stretch, so each answer is the table's before the stretch.
    // The slots lie all over the tables: a few are fetched ahead.
    constexpr size_t Ahead = 8;
    const size_t count = touches.first.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + Ahead < count)
            __builtin_prefetch(&slotAt(touches.first[i + Ahead].at), 1);
        Touches::First &t = touches.first[i];
        quint64 &slot = slotAt(t.at);
        t.held = slot == t.key;
        slot = touches.last[i];
    }
}
