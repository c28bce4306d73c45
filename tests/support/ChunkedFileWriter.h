#ifndef TESTS_SUPPORT_CHUNKEDFILEWRITER_H
#define TESTS_SUPPORT_CHUNKEDFILEWRITER_H

// The fixture writers live with the tools, which write the placeholder title with them.
#include "tools/writers/ChunkedFileWriter.h"

#endif
