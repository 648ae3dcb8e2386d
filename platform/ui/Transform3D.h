#pragma once
// A 4 x 4 homogeneous transform (row vectors, like the 2-D transform:
// a point p maps to p * M). Views keep one when a 3-D transform is set;
// drawing uses its 2-D part (perspective is kept as a value only).

#include <cmath>

#include "platform/foundation/Geometry.h"

namespace ui {

struct Transform3D {
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;
    bool operator==(const Transform3D&) const = default;

    static Transform3D identity() { return {}; }
    static Transform3D fromAffine(const foundation::AffineTransform& t) {
        Transform3D r;
        r.m11 = t.a; r.m12 = t.b; r.m21 = t.c; r.m22 = t.d; r.m41 = t.tx; r.m42 = t.ty;
        return r;
    }
    static Transform3D translation(double x, double y, double z) {
        Transform3D r;
        r.m41 = x; r.m42 = y; r.m43 = z;
        return r;
    }
    static Transform3D scale(double x, double y, double z) {
        Transform3D r;
        r.m11 = x; r.m22 = y; r.m33 = z;
        return r;
    }
    // Rotation by `radians` about the axis (x, y, z).
    static Transform3D rotation(double radians, double x, double y, double z);

    // this then other.
    Transform3D concat(const Transform3D& o) const;
    bool isAffine() const {
        return m13 == 0 && m14 == 0 && m23 == 0 && m24 == 0 && m31 == 0 && m32 == 0 &&
               m33 == 1 && m34 == 0 && m43 == 0 && m44 == 1;
    }
    // The 2-D part (what a flat drawing shows, perspective dropped).
    foundation::AffineTransform affine() const { return {m11, m12, m21, m22, m41, m42}; }
};

inline Transform3D Transform3D::rotation(double radians, double x, double y, double z) {
    double len = std::sqrt(x * x + y * y + z * z);
    if (len == 0) return {};
    x /= len; y /= len; z /= len;
    double c = std::cos(radians), s = std::sin(radians), t = 1 - c;
    Transform3D r;
    r.m11 = t * x * x + c;     r.m12 = t * x * y + s * z; r.m13 = t * x * z - s * y;
    r.m21 = t * x * y - s * z; r.m22 = t * y * y + c;     r.m23 = t * y * z + s * x;
    r.m31 = t * x * z + s * y; r.m32 = t * y * z - s * x; r.m33 = t * z * z + c;
    return r;
}

inline Transform3D Transform3D::concat(const Transform3D& o) const {
    const double a[4][4] = {{m11, m12, m13, m14}, {m21, m22, m23, m24}, {m31, m32, m33, m34}, {m41, m42, m43, m44}};
    const double b[4][4] = {{o.m11, o.m12, o.m13, o.m14}, {o.m21, o.m22, o.m23, o.m24},
                            {o.m31, o.m32, o.m33, o.m34}, {o.m41, o.m42, o.m43, o.m44}};
    double c[4][4] = {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) c[i][j] += a[i][k] * b[k][j];
    return {c[0][0], c[0][1], c[0][2], c[0][3], c[1][0], c[1][1], c[1][2], c[1][3],
            c[2][0], c[2][1], c[2][2], c[2][3], c[3][0], c[3][1], c[3][2], c[3][3]};
}

}  // namespace ui
