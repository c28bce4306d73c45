#ifndef TESTS_SUPPORT_TEXTUREFILEWRITER_H
#define TESTS_SUPPORT_TEXTUREFILEWRITER_H

// The fixture writers live with the tools, which write the placeholder title with them.
#include "tools/writers/TextureFileWriter.h"

#endif
