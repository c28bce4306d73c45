/*
 * Resets the shared device profile at both ends of a scope.
 */
#include "tests/support/ProfileScope.h"

namespace testsupport {

ProfileScope::ProfileScope() { platform::ResetProfile(); }
ProfileScope::~ProfileScope() { platform::ResetProfile(); }

} // namespace testsupport
