#ifndef TESTS_SUPPORT_FONTWRITER_H
#define TESTS_SUPPORT_FONTWRITER_H

// The fixture writers live with the tools, which write the placeholder title with them.
#include "tools/writers/FontWriter.h"

#endif
