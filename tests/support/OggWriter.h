#ifndef TESTS_SUPPORT_OGGWRITER_H
#define TESTS_SUPPORT_OGGWRITER_H

// The fixture writers live with the tools, which write the placeholder title with them.
#include "tools/writers/OggWriter.h"

#endif
