#ifndef MW_NORMALTABLE_H
#define MW_NORMALTABLE_H

#include "engine/math/Vector3.h"

namespace mw {

const unsigned kNormalTableSize = 162;

// The shared table of unit normals that model vertices index with one byte, in 16.16.
extern const Vector3 g_NormalTable[kNormalTableSize];

} // namespace mw

#endif
