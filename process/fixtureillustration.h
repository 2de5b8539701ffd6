#pragma once

class Canvas;

// The small pictures of the fixture editor that show what a Clone, Rotary, Index or
// Rotary-Clone fixture holds: a plate of parts in rows and columns, a turning cylinder, a
// turning many-sided block, and parts in a row along a turning cylinder. Custom has none: its
// picture is the point list.
namespace FixtureIllustration {

// Draws the picture of the type (FixtureRecord's FixtureType) into a surface of width by
// height pixels; false, with nothing drawn, for Custom and unknown types.
bool draw(Canvas &canvas, int fixtureType, double width, double height);

} // namespace FixtureIllustration
