#ifndef TESTS_SUPPORT_TILEDBACKGROUNDWRITER_H
#define TESTS_SUPPORT_TILEDBACKGROUNDWRITER_H

// The fixture writers live with the tools, which write the placeholder title with them.
#include "tools/writers/TiledBackgroundWriter.h"

#endif
