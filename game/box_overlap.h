// The one box test of the world: boxes given by their centres and half sizes overlap when the centres
// lie nearer than the two half sizes together on both axes. Boxes that only touch do not overlap.
#pragma once
#include <cmath>

inline bool BoxesOverlap(double x1, double y1, double halfWidth1, double halfHeight1, double x2, double y2,
                         double halfWidth2, double halfHeight2) {
    return std::fabs(x1 - x2) < halfWidth1 + halfWidth2 && std::fabs(y1 - y2) < halfHeight1 + halfHeight2;
}
