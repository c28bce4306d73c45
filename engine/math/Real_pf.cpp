#include "engine/math/Real.h"

#include <cmath>
#include <cstdlib>

#include "engine/math/RandomSource.h"

namespace mw {

// round(sin(i / 4 degrees) * 65536), worked out in double precision (single precision
// misrounds some entries, 230 among them). A constant table, so it is ready before any
// static initialiser that calls sin.
const std::uint16_t sin_table[360] = {
        0,   286,   572,   858,  1144,  1430,  1716,  2001,  2287,  2573,
     2859,  3144,  3430,  3715,  4001,  4286,  4572,  4857,  5142,  5427,
     5712,  5997,  6281,  6566,  6850,  7135,  7419,  7703,  7987,  8271,
     8554,  8838,  9121,  9404,  9687,  9970, 10252, 10534, 10817, 11098,
    11380, 11662, 11943, 12224, 12505, 12785, 13066, 13346, 13626, 13905,
    14185, 14464, 14742, 15021, 15299, 15577, 15855, 16132, 16409, 16686,
    16962, 17238, 17514, 17789, 18064, 18339, 18613, 18887, 19161, 19434,
    19707, 19980, 20252, 20524, 20795, 21066, 21336, 21607, 21876, 22146,
    22415, 22683, 22951, 23219, 23486, 23753, 24019, 24285, 24550, 24815,
    25080, 25343, 25607, 25870, 26132, 26394, 26656, 26917, 27177, 27437,
    27697, 27956, 28214, 28472, 28729, 28986, 29242, 29498, 29753, 30007,
    30261, 30515, 30767, 31019, 31271, 31522, 31772, 32022, 32271, 32520,
    32768, 33015, 33262, 33508, 33754, 33998, 34242, 34486, 34729, 34971,
    35212, 35453, 35693, 35933, 36172, 36410, 36647, 36884, 37120, 37355,
    37590, 37824, 38057, 38289, 38521, 38752, 38982, 39212, 39441, 39669,
    39896, 40122, 40348, 40573, 40797, 41021, 41243, 41465, 41686, 41906,
    42126, 42344, 42562, 42779, 42995, 43211, 43425, 43639, 43852, 44064,
    44275, 44486, 44695, 44904, 45112, 45319, 45525, 45730, 45935, 46138,
    46341, 46543, 46744, 46944, 47143, 47341, 47538, 47735, 47930, 48125,
    48318, 48511, 48703, 48894, 49084, 49273, 49461, 49648, 49834, 50019,
    50203, 50387, 50569, 50751, 50931, 51111, 51289, 51467, 51643, 51819,
    51993, 52167, 52339, 52511, 52682, 52851, 53020, 53187, 53354, 53519,
    53684, 53847, 54010, 54171, 54332, 54491, 54650, 54807, 54963, 55118,
    55273, 55426, 55578, 55729, 55879, 56028, 56175, 56322, 56468, 56612,
    56756, 56898, 57040, 57180, 57319, 57457, 57594, 57730, 57865, 57999,
    58131, 58263, 58393, 58522, 58650, 58777, 58903, 59028, 59152, 59274,
    59396, 59516, 59635, 59753, 59870, 59986, 60100, 60214, 60326, 60437,
    60547, 60656, 60764, 60870, 60976, 61080, 61183, 61285, 61386, 61485,
    61584, 61681, 61777, 61872, 61966, 62058, 62149, 62239, 62328, 62416,
    62503, 62588, 62672, 62755, 62837, 62918, 62997, 63075, 63152, 63228,
    63303, 63376, 63449, 63520, 63589, 63658, 63725, 63791, 63856, 63920,
    63983, 64044, 64104, 64163, 64220, 64277, 64332, 64386, 64439, 64490,
    64540, 64589, 64637, 64684, 64729, 64773, 64816, 64858, 64898, 64937,
    64975, 65012, 65048, 65082, 65115, 65146, 65177, 65206, 65234, 65261,
    65287, 65311, 65334, 65356, 65376, 65396, 65414, 65431, 65446, 65461,
    65474, 65485, 65496, 65505, 65514, 65520, 65526, 65530, 65534, 65535,
};

namespace {

const std::uint32_t kRaw90 = 0x5A0000u;
const std::uint32_t kRaw180 = 0xB40000u;
const std::uint32_t kRaw360 = 0x1680000u;  // 45 << 19

// 0 or all ones, without a branch: the folds below are coin tosses for varied angles.
std::uint32_t MaskIf(bool condition) { return 0u - static_cast<std::uint32_t>(condition); }

// A magnitude up to 2^31 less its whole turns. 360 degrees is 45 << 19, so only the bits
// above 19 are reduced modulo 45, by a multiply: (hi * 23302) >> 20 is floor(hi / 45)
// for every hi up to 2^31 >> 19.
std::uint32_t WithoutWholeTurns(std::uint32_t r) {
    const std::uint32_t hi = r >> 19;
    const std::uint32_t turns = (hi * 23302u) >> 20;
    return r - turns * kRaw360;
}

// Sine of a raw angle magnitude up to 2^31, negated when negate is set: whole turns
// dropped, the second half-turn mirrored to the first with the sign flipped, the second
// quarter to the first, then the table, linear between quarter-degree samples. 90
// degrees itself is sample 359 plus a whole step toward 1.0, which is 1.0 exactly.
std::int32_t SignedSine(std::uint32_t r, bool negate) {
    r = WithoutWholeTurns(r);
    const std::uint32_t secondHalf = MaskIf(r >= kRaw180);
    r -= kRaw180 & secondHalf;
    const std::uint32_t secondQuarter = MaskIf(r > kRaw90);
    r = (r & ~secondQuarter) | ((kRaw180 - r) & secondQuarter);

    const std::uint32_t last = MaskIf(r >= (359u << 14));
    const std::uint32_t i = ((r >> 14) & ~last) | (359u & last);
    const std::uint32_t f = r - (i << 14);
    const std::uint32_t lower = sin_table[i];
    // Upper never falls below lower.
    const std::uint32_t upper = (0x10000u & last) | (sin_table[(i + 1) & ~last] & ~last);
    const std::int32_t value = static_cast<std::int32_t>(lower + ((f * (upper - lower)) >> 14));
    const std::int32_t flip = static_cast<std::int32_t>(MaskIf(negate) ^ secondHalf);
    return (value ^ flip) - flip;
}

// floor(sqrt(v)) of a 64-bit integer, digit by digit from the pair holding its leading bit
// (the steps above it would only shift zeros): no division.
std::uint64_t FloorRoot(std::uint64_t v) {
    if (v == 0) return 0;
    std::uint64_t bit = 1ull << ((63 - __builtin_clzll(v)) & ~1);
    std::uint64_t root = 0;
    while (bit != 0) {
        const std::uint64_t trial = root + bit;
        const std::uint64_t take = 0ull - static_cast<std::uint64_t>(v >= trial);
        v -= trial & take;
        root = (root >> 1) + (bit & take);
        bit >>= 2;
    }
    return root;
}

// Newton's method from above, from a / 2 held in 32 bits, stopping when two estimates
// differ by at most one, after 26 steps at most, or when an estimate wraps to 0.
std::uint32_t NewtonFromHalf(std::uint64_t a) {
    std::uint32_t g = static_cast<std::uint32_t>(a / 2);
    if (g == 0) return static_cast<std::uint32_t>(a);
    std::uint32_t n = g;
    for (int step = 0; step < 26; ++step) {
        const std::uint64_t q = a / g;
        n = static_cast<std::uint32_t>((q + g) / 2);
        // Never divide by an estimate that wrapped to 0.
        if (n == 0) break;
        const std::uint32_t diff = (g > n) ? g - n : n - g;
        if (diff <= 1) break;
        g = n;
    }
    return n;
}

const std::uint64_t kU64SqrtRange = 1ull << 33;

} // namespace

FixedPoint sin(FixedPoint angle) {
    const std::int32_t r = angle.Raw();
    // sin(a) = -sin(-a). The magnitude is taken unsigned, so the most negative angle,
    // which has no signed negation, is reduced by whole turns like any other.
    const std::uint32_t magnitude = r < 0 ? 0u - static_cast<std::uint32_t>(r) : static_cast<std::uint32_t>(r);
    return FixedPoint::FromRaw(SignedSine(magnitude, r < 0));
}

// The root of the raw pattern extended by 16 zero bits (a 48-bit radicand): exactly
// floor(sqrt(x) * 65536), a negative x rooted as its unsigned pattern.
FixedPoint sqrt(FixedPoint x) {
    const std::uint64_t radicand = static_cast<std::uint64_t>(static_cast<std::uint32_t>(x.Raw())) << 16;
    return FixedPoint::FromRaw(static_cast<std::int32_t>(FloorRoot(radicand)));
}

// Newton's method from a / 2 settles on the floor of the root, except just below a square:
// for a = s^2 + 2s its stopping point is s or s + 1 by the path it took (3 gives 2, 8 gives
// 3, 15 gives 3), and callers rely on those exact answers. So the floor comes from the
// leading bit without a division, and Newton runs only for those arguments and for
// arguments from 2^33 on, where its estimates outgrow 32 bits and wrap.
std::uint32_t u64_sqrt(std::uint64_t a) {
    if (a >= kU64SqrtRange) return NewtonFromHalf(a);
    const std::uint64_t s = FloorRoot(a);
    if (a == s * s + 2 * s) return NewtonFromHalf(a);
    return static_cast<std::uint32_t>(s);
}

FixedPoint atan2(FixedPoint y, FixedPoint x) {
    const double fy = static_cast<double>(y.ToFloat());
    const double fx = static_cast<double>(x.ToFloat());
    return FixedPoint(std::atan2(fy, fx));
}

// A raw 31-bit draw / 2^31 as a 16.16 fraction in single precision: the largest draws
// round up to 1.0, so hi itself comes out now and then.
FixedPoint rand_real(FixedPoint lo, FixedPoint hi) {
    const std::uint32_t raw = RandomSource::Draw(RandomSource::kRawRange);
    const float draw = static_cast<float>(raw) * (1.0f / 2147483648.0f) * 65536.0f;
    const FixedPoint f = FixedPoint::FromRaw(static_cast<std::int32_t>(draw));
    return lo + f * (hi - lo);
}

} // namespace mw
