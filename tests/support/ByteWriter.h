#ifndef TESTS_SUPPORT_BYTEWRITER_H
#define TESTS_SUPPORT_BYTEWRITER_H

// The fixture writers live with the tools, which write the placeholder title with them.
#include "tools/writers/ByteWriter.h"

#endif
