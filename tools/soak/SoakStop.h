#ifndef TOOLS_SOAK_SOAKSTOP_H
#define TOOLS_SOAK_SOAKSTOP_H

namespace soak {

// Catches the stop signals (SIGINT, SIGTERM, SIGHUP, SIGPIPE) for the rest of the soak, but for one
// ignored when the soak started, which stays ignored.
void CatchStopSignals();

// The first stop signal the soak received, 0 while none has come.
int StopSignal();

// Whether the soak received signal to stop: a host that died of it was stopped, never crashed.
bool ReceivedStop(int signal);

// First in a child the soak started: the child is killed when the soak ends, however it
// ends, since a host or a title writer left behind would write into the folder the next
// soak takes. False when the soak is gone already: the child must end at once.
bool EndWithTheSoak(int soak);

// The soak's end: status when no stop came; else the soak ends by the first stop signal,
// its output written out first.
int EndSoak(int status);

} // namespace soak

#endif
