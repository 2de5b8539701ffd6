/*
 * Gathers the group-code and value pairs of one DXF entity into a DxfEntity. A 0 group goes to
 * begin(), which names the entity and clears what belongs to one entity only; the pairs after it
 * go to take() in file order, until the next 0 group. Order matters because list entries are
 * opened by one group and completed by later ones.
 */
#include "gcode/dxfentity.h"

#include "core/numbers.h"
#include "gcode/dxfimport.h"

namespace DxfImport {

namespace {

// Only a is folded to capitals, so upper must be in capitals already or it can't match. Nothing is
// allocated.
bool sameLetters(QByteArrayView a, QByteArrayView upper)
{
    if (a.size() != upper.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k) {
        const char c = a[k] >= 'a' && a[k] <= 'z' ? char(a[k] - 'a' + 'A') : a[k];
        if (c != upper[k])
            return false;
    }
    return true;
}

double groupNumber(QByteArrayView v)
{
    return Numbers::leadingNumberLatin1(v);
}

} // namespace

Entity entityOf(QByteArrayView type)
{
    static const std::pair<QByteArrayView, Entity> known[] = { { "LINE", Entity::Line }, { "ARC", Entity::Arc },
        { "TEXT", Entity::Text }, { "VERTEX", Entity::Vertex }, { "CIRCLE", Entity::Circle },
        { "ELLIPSE", Entity::Ellipse }, { "POLYLINE", Entity::Polyline }, { "SEQEND", Entity::Seqend },
        { "POINT", Entity::Point }, { "LWPOLYLINE", Entity::LwPolyline }, { "SPLINE", Entity::Spline } };
    if (type.isEmpty())
        return Entity::None;
    for (const auto &[name, entity] : known)
        if (sameLetters(type, name))
            return entity;
    return Entity::Other;
}

void DxfEntity::begin(QByteArrayView value)
{
    const QByteArrayView name = value.trimmed();
    entity = entityOf(name);
    // Written only for an entity not drawn, so a LINE after a HATCH leaves "HATCH" standing here.
    if (entity == Entity::Other)
        type = name.toByteArray().toUpper();
    // What belongs to one entity only: its flags, its normal, its text placement, its
    // elevation, its own lists.
    has41 = has42 = has11 = has50 = has51 = has71 = false;
    g70 = 0;
    g71 = 3;
    g72 = g73 = 0;
    g30 = g31 = g38 = 0;
    g210 = g220 = 0;
    g230 = 1;
    vertices.clear();
    fit.clear();
    knots.clear();
    weights.clear();
}

Status DxfEntity::take(int code, QByteArrayView value)
{
    switch (code) {
    case 1:
        text = value.toByteArray();
        break;
    case 8: {
        // Most entities name the layer of the one before them.
        const QByteArrayView name = value.trimmed();
        // The tool is worked out again only when the name changes. Without layerRead, an empty
        // first name would equal the empty layerName and leave layer at -1.
        if (!layerRead || name != layerName) {
            layerName = name.toByteArray();
            layer = layerTool(name);
            layerRead = true;
        }
        break;
    }
    case 10:
        g10 = groupNumber(value);
        // Group 10 opens a list entry, and the 20 and 42 groups after it fill the last one: 10=5,
        // 20=7, 42=1 on an LWPOLYLINE give one vertex at 5, 7 with bulge 1.
        if (entity == Entity::LwPolyline || entity == Entity::Spline)
            vertices.push_back({ g10, 0, 0 });
        break;
    case 11:
        g11 = groupNumber(value);
        has11 = true;
        if (entity == Entity::Spline)
            fit.push_back({ g11, 0, 0 });
        break;
    case 20:
        g20 = groupNumber(value);
        // A 20 before the first 10 sets g20 alone, as back() on an empty vector is undefined.
        if ((entity == Entity::LwPolyline || entity == Entity::Spline) && !vertices.empty())
            vertices.back().y = g20;
        break;
    case 21:
        g21 = groupNumber(value);
        if (entity == Entity::Spline && !fit.empty())
            fit.back().y = g21;
        break;
    case 40:
        g40 = groupNumber(value);
        // A spline repeats this group, so the list keeps each knot while g40 holds just the last.
        if (entity == Entity::Spline)
            knots.push_back(g40);
        break;
    case 41:
        g41 = groupNumber(value);
        has41 = true;
        if (entity == Entity::Spline)
            weights.push_back(g41);
        break;
    case 42:
        g42 = groupNumber(value);
        has42 = true;
        if (entity == Entity::LwPolyline && !vertices.empty())
            vertices.back().bulge = g42;
        break;
    case 30:
        g30 = groupNumber(value);
        break;
    case 31:
        g31 = groupNumber(value);
        break;
    case 38:
        g38 = groupNumber(value);
        break;
    case 50:
        g50 = groupNumber(value);
        has50 = true;
        break;
    case 51:
        g51 = groupNumber(value);
        has51 = true;
        break;
    case 70: {
        const Result<qint16> v = Numbers::toInt16(groupNumber(value));
        if (!v)
            return Status::failure(QStringLiteral("Group 70: ") + v.error());
        g70 = *v;
        break;
    }
    case 71:
        // Clamped before the cast, since converting a double beyond int's range is undefined: 250
        // becomes 99 and -7 becomes -1.
        g71 = int(qBound(-1.0, groupNumber(value), 99.0));
        has71 = true;
        break;
    case 72:
        g72 = int(qBound(-1.0, groupNumber(value), 99.0));
        break;
    case 73: {
        const Result<qint16> v = Numbers::toInt16(groupNumber(value));
        if (!v)
            return Status::failure(QStringLiteral("Group 73: ") + v.error());
        g73 = *v;
        break;
    }
    case 210:
        g210 = groupNumber(value);
        break;
    case 220:
        g220 = groupNumber(value);
        break;
    case 230:
        g230 = groupNumber(value);
        break;
    // Unlisted groups are passed over without failing, so they don't stop the import.
    default:
        break;
    }
    return {};
}

} // namespace DxfImport
