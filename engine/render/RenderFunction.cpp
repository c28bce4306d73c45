/*
 * Gives the abstract drawing interface its one out-of-line definition, an empty destructor.
 */
#include "engine/render/RenderFunction.h"

namespace mw {

RenderFunction::~RenderFunction() {}

} // namespace mw
