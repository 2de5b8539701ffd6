#include "process/palletfile.h"

#include "core/numbers.h"
#include "process/fieldtext.h"

namespace PalletFile {

namespace {

// Walks the lines of one read; every take stops the read once the file has ended or a line
// failed, so the caller just goes on in file order.
class LineWalk
{
public:
    explicit LineWalk(const QStringList &lines)
        : m_lines(lines)
    { }

    bool more() const { return m_status.ok() && m_next < m_lines.size(); }
    const Status &status() const { return m_status; }

    void text(QString &field)
    {
        if (more())
            field = m_lines[m_next++];
    }
    void number(float &field)
    {
        if (more())
            field = Numbers::leadingFloat(m_lines[m_next++]);
    }
    void whole(qint16 &field)
    {
        if (!more())
            return;
        const Result<qint16> n = Numbers::toInt16(m_lines[m_next]);
        fail(n.ok() ? Status() : Status::failure(n.error()));
        if (n)
            field = *n;
        ++m_next;
    }
    void boolean(bool &field)
    {
        if (!more())
            return;
        const Result<bool> b = FieldText::toBoolean(m_lines[m_next]);
        fail(b.ok() ? Status() : Status::failure(b.error()));
        if (b)
            field = *b;
        ++m_next;
    }

private:
    void fail(const Status &s)
    {
        if (!s)
            m_status = FieldText::lineError(m_next + 1, s.error());
    }

    const QStringList &m_lines;
    qsizetype m_next = 0;
    Status m_status;
};

} // namespace

Loaded<PalletRecord> read(const QByteArray &bytes)
{
    Loaded<PalletRecord> out;
    PalletRecord &p = out.value;
    const QStringList lines = SplitTextLines(bytes);
    LineWalk walk(lines);
    walk.boolean(p.Custom);
    walk.text(p.BeforePallet);
    walk.text(p.AfterPallet);
    walk.text(p.BeforePosition);
    walk.text(p.AfterPosition);
    if (p.Custom) {
        walk.whole(p.CurrentPos);
        while (walk.more() && p.Points.size() < PalletRecord::MaxPoints) {
            QString point;
            walk.text(point);
            if (point.isEmpty())
                break;
            p.Points.append(point);
        }
    } else {
        walk.whole(p.Rows);
        walk.number(p.RowDist);
        walk.whole(p.Cols);
        walk.number(p.ColDist);
        walk.number(p.XOffset);
        walk.number(p.YOffset);
        walk.whole(p.SkipInput);
        walk.text(p.SkipPositions);
        walk.whole(p.CurRow);
        walk.whole(p.CurCol);
    }
    out.status = walk.status();
    return out;
}

Loaded<PalletRecord> ReadPalletFile(const QString &path)
{
    const Result<QByteArray> bytes = TextFile::readBytes(path);
    if (!bytes)
        return { {}, Status::of(bytes) };
    return read(*bytes);
}

Result<QByteArray> write(const PalletRecord &p)
{
    QStringList lines { FieldText::fromBoolean(p.Custom), p.BeforePallet, p.AfterPallet, p.BeforePosition,
        p.AfterPosition };
    if (p.Custom) {
        lines << Numbers::general(int(p.CurrentPos));
        for (qsizetype i = 0; i < p.Points.size() && i < PalletRecord::MaxPoints; ++i) {
            if (p.Points[i].isEmpty())
                break;
            lines << p.Points[i];
        }
    } else {
        lines << Numbers::general(int(p.Rows)) << Numbers::general(p.RowDist) << Numbers::general(int(p.Cols))
              << Numbers::general(p.ColDist) << Numbers::general(p.XOffset) << Numbers::general(p.YOffset)
              << Numbers::general(int(p.SkipInput)) << p.SkipPositions << Numbers::general(int(p.CurRow))
              << Numbers::general(int(p.CurCol));
    }
    if (const Status ok = TextFile::refuseLineBreaks(lines); !ok)
        return Result<QByteArray>::failure(ok.error(), ok.kind());
    return TextFile::joinCrLf(lines);
}

Status WritePalletFile(const QString &path, const PalletRecord &pallet)
{
    const Result<QByteArray> bytes = write(pallet);
    return bytes ? TextFile::writeBytes(path, *bytes) : Status::of(bytes);
}

} // namespace PalletFile
