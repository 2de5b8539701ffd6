#pragma once

#include "core/result.h"
#include "gcode/dxfcurves.h"

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace DxfImport {

enum class Entity {
    None,
    Arc,
    Circle,
    Polyline,
    LwPolyline,
    Vertex,
    Seqend,
    Line,
    Point,
    Text,
    Ellipse,
    Spline,
    Other
};

// The entity a drawing's type names (in any case): None for an empty type, Other for one not drawn.
Entity entityOf(QByteArrayView type);

// The group values of the entity being read, named by their group codes. What belongs to one
// entity only (its flags, its normal, its text placement, its elevation, its lists) starts
// afresh with each; the rest (points, sizes, angles, text, layer) carry over as the drawing last
// gave them.
struct DxfEntity
{
    // Starts the entity a 0 group names.
    void begin(QByteArrayView value);
    // Takes a group of the entity; fails on a flag beyond 16 bits.
    Status take(int code, QByteArrayView value);

    Entity entity = Entity::None;
    QByteArray type; // of an entity not drawn, in capitals
    QByteArray text;
    QByteArray layerName;
    bool layerRead = false;
    int layer = -1;
    double g10 = 0, g20 = 0, g11 = 0, g21 = 0, g40 = 0, g41 = 0, g42 = 0, g50 = 0, g51 = 0;
    double g30 = 0, g31 = 0, g38 = 0;
    double g210 = 0, g220 = 0, g230 = 1;
    bool has41 = false, has42 = false, has11 = false, has50 = false, has51 = false, has71 = false;
    int g72 = 0, g73 = 0;
    int g70 = 0;
    int g71 = 3;
    std::vector<Vertex> vertices; // of a LWPOLYLINE; the control points of a SPLINE
    std::vector<Vertex> fit;
    std::vector<double> knots, weights;
};

} // namespace DxfImport
