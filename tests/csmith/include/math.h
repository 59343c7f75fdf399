/* The few <math.h> functions that csmith's runtime header (safe_math.h) names: its
   floating wrappers use them, and the generated programs (built without --float)
   never call them. */
#ifndef CS_MATH_H
#define CS_MATH_H

static float fabsf(float x) { return x < 0 ? -x : x; }
static double fabs(double x) { return x < 0 ? -x : x; }

static float ldexpf(float x, int e) {
    for (; e > 0; --e) x *= 2.0f;
    for (; e < 0; ++e) x *= 0.5f;
    return x;
}

static double ldexp(double x, int e) {
    for (; e > 0; --e) x *= 2.0;
    for (; e < 0; ++e) x *= 0.5;
    return x;
}

#endif
