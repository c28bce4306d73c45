#include "tools/soak/SoakStop.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "tools/cmdline/CommandLine.h"

namespace soak {

namespace {

// The stop asked of the soak (SIGINT, SIGTERM, SIGHUP; SIGPIPE, its report's reader gone),
// 0 while none is: the run going on ends, its host with it, and the figures so far are
// reported. The first stop signal is the one the soak reports and ends by; every one
// received is kept, since a second can come before the host's end is judged (a hangup,
// then Ctrl-C) and the host may die of either.
volatile sig_atomic_t g_stopSignal = 0;
volatile sig_atomic_t g_stopsReceived = 0; // a bit for each

// The handler runs with the other stop signals held, so no second one comes between its
// two steps.
extern "C" void OnStopSignal(int signal) {
    if (g_stopSignal == 0) g_stopSignal = signal;
    g_stopsReceived = g_stopsReceived | (1 << signal);
}

} // namespace

void CatchStopSignals() {
    // Ctrl-C, SIGTERM and SIGHUP (its terminal closed) end the run going on and its host,
    // and the soak reports what it played and clears as at its end; it then ends by the
    // same signal, as a program that did not catch it would (status 130, 143 or 129 in the
    // shell), so that a script running soaks stops too. One ignored when the soak started
    // stays ignored, for the soak and the hosts it starts: nohup's hangup, and the Ctrl-C of
    // a script whose background job it is, are not for it. A report piped into a reader that
    // goes (`| head`) stops it as it stops any program, by SIGPIPE, once it has cleared.
    cmdline::CatchStops({SIGINT, SIGTERM, SIGHUP, SIGPIPE}, OnStopSignal);
}

int StopSignal() { return g_stopSignal; }

bool ReceivedStop(int signal) { return signal > 0 && signal < 31 && (g_stopsReceived & (1 << signal)) != 0; }

bool EndWithTheSoak(int soak) { return prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && getppid() == soak; }

int EndSoak(int status) {
    if (g_stopSignal == 0) return status;
    cmdline::EndBySignal(g_stopSignal);
}

} // namespace soak
