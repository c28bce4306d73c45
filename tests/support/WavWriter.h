#ifndef TESTS_SUPPORT_WAVWRITER_H
#define TESTS_SUPPORT_WAVWRITER_H

// The fixture writers live with the tools, which write the placeholder title with them.
#include "tools/writers/WavWriter.h"

#endif
