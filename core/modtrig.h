#pragma once

// Plane geometry shared by the drawing code. Angles are in degrees; y points down as on
// the screen (0 along +x, 90 up the screen, 270 down), angles grow counter-clockwise.
namespace modTrig {

// The direction, in [0, 360), and the distance from point 1 to point 2; equal points give 0, 0.
void PointAngleDistance(float x1, float y1, float x2, float y2, float &angle, float &distance);

// The point at angle and distance from (x, y).
void PolarPoint(float x, float y, float angle, float distance, float &outX, float &outY);

// The point at distance from (x, y) in the direction opposite to angle.
void PolarPointOpposite(float x, float y, float angle, float distance, float &outX, float &outY);

// (x, y) turned counter-clockwise on the screen by angle about (cx, cy).
void RotatePoint(float cx, float cy, float &x, float &y, float angle);

// Where a character sits on an arc of text: its offset from the arc's centre (y pointing
// up; callers subtract outY from the centre's y) and its turn along the tangent. arcOffset
// is the character's distance along the arc from the middle of the text.
void ArcCharPlacement(float angle, float radius, float arcOffset, float &outX, float &outY, float &outAngle);

} // namespace modTrig
