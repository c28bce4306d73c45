#ifndef TESTS_SUPPORT_FUNWRITER_H
#define TESTS_SUPPORT_FUNWRITER_H

// The fixture writers live with the tools, which write the placeholder title with them.
#include "tools/writers/FunWriter.h"

#endif
