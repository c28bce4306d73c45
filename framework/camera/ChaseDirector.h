#ifndef MWFW_CHASEDIRECTOR_H
#define MWFW_CHASEDIRECTOR_H

#include "framework/camera/Director.h"

namespace mwfw {

// The plain director: holds its camera and leaves it where its owner puts it.
class ChaseDirector : public Director {};

} // namespace mwfw

#endif
