#ifndef TESTS_SUPPORT_THEORAWRITER_H
#define TESTS_SUPPORT_THEORAWRITER_H

// The fixture writers live with the tools, which write the placeholder title with them.
#include "tools/writers/TheoraWriter.h"

#endif
