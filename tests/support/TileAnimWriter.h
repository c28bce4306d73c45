#ifndef TESTS_SUPPORT_TILEANIMWRITER_H
#define TESTS_SUPPORT_TILEANIMWRITER_H

// The fixture writers live with the tools, which write the placeholder title with them.
#include "tools/writers/TileAnimWriter.h"

#endif
