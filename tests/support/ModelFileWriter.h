#ifndef TESTS_SUPPORT_MODELFILEWRITER_H
#define TESTS_SUPPORT_MODELFILEWRITER_H

// The fixture writers live with the tools, which write the placeholder title with them.
#include "tools/writers/ModelFileWriter.h"

#endif
