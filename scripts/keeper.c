/* The keeper of one program a build or test command starts (scripts/lock.sh, unheld).
 *
 *     keeper <command's pid> <signals ignored at the command's start: hex mask>
 *            <the command's lock descriptors: "3 4"> <program> [arguments]
 *
 * It runs the program without the command's locks and keeps them itself until the program
 * and everything it started have ended: a build tool's compilers, a test's children, what
 * they left behind. As the subreaper of all of it, it is the parent of whatever is left when
 * the program ends, and waits for it: the folder stays locked while anything the command
 * started still works there.
 *
 * And all of it ends with the command, however the command ends: when the command asks (its
 * SIGTERM, as it stops) or is gone (killed), and when the program ended leaving something
 * behind, everything left is sent SIGTERM, and SIGKILL a grace period later. Every process,
 * not only the program: cmake holds back a SIGTERM until its child ends, and ctest dies of
 * one leaving its tests running. A terminal's stop reaches the program as before (it stays
 * in the command's process group); the keeper takes the stop signals itself and ends with
 * the program's status, by its signal when it died of one.
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* How long what is left has to end after SIGTERM, before SIGKILL. */
static const int kGraceSeconds = 10;

/* The processes signalled so far in the current round (SIGTERM, then SIGKILL): each once. */
static pid_t *g_signalled;
static size_t g_signalledCount, g_signalledRoom;

static int Signalled(pid_t pid) {
    for (size_t i = 0; i < g_signalledCount; ++i)
        if (g_signalled[i] == pid) return 1;
    return 0;
}

static void NoteSignalled(pid_t pid) {
    if (g_signalledCount == g_signalledRoom) {
        const size_t room = g_signalledRoom ? g_signalledRoom * 2 : 64;
        pid_t *grown = realloc(g_signalled, room * sizeof *grown);
        if (!grown) return; /* signalled again next time round: no harm */
        g_signalled = grown;
        g_signalledRoom = room;
    }
    g_signalled[g_signalledCount++] = pid;
}

/* A process's parent and state from /proc/<pid>/stat; 0 when it is gone. */
static int ReadStat(pid_t pid, pid_t *parent, char *state) {
    char path[64], line[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE *file = fopen(path, "r");
    if (!file) return 0;
    const size_t length = fread(line, 1, sizeof line - 1, file);
    fclose(file);
    line[length] = '\0';
    /* The name, in parentheses, may hold anything: the fields follow its last ')'. */
    const char *after = strrchr(line, ')');
    int ppid = 0;
    if (!after || sscanf(after + 1, " %c %d", state, &ppid) != 2) return 0;
    *parent = ppid;
    return 1;
}

/* Sends signal to every live process under this one not yet sent it this round. */
static void SignalWhatIsLeft(int signal) {
    pid_t self = getpid();
    /* Each pass finds the processes whose parent was found before; a tree is at most as deep
     * as it is large, and a pass that finds nothing new ends the walk. */
    pid_t found[4096];
    size_t count = 0;
    found[count++] = self;
    for (int grew = 1; grew;) {
        grew = 0;
        DIR *proc = opendir("/proc");
        if (!proc) return;
        struct dirent *entry;
        while ((entry = readdir(proc)) != NULL && count < sizeof found / sizeof *found) {
            char *end;
            const long pid = strtol(entry->d_name, &end, 10);
            if (*end != '\0' || pid <= 0) continue;
            pid_t parent;
            char state;
            if (!ReadStat((pid_t)pid, &parent, &state) || state == 'Z') continue;
            int known = 0, underUs = 0;
            for (size_t i = 0; i < count; ++i) {
                if (found[i] == (pid_t)pid) known = 1;
                if (found[i] == parent) underUs = 1;
            }
            if (known || !underUs) continue;
            found[count++] = (pid_t)pid;
            grew = 1;
        }
        closedir(proc);
    }
    for (size_t i = 1; i < count; ++i) {
        if (Signalled(found[i])) continue;
        kill(found[i], signal);
        if (signal != SIGKILL) kill(found[i], SIGCONT); /* a stopped process takes it too */
        NoteSignalled(found[i]);
    }
}

/* Ends as the program ended: with its exit status, or by its signal. */
static void EndAsTheProgram(int status) {
    if (WIFEXITED(status)) exit(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        const struct rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore); /* the program's fault, not the keeper's */
        struct sigaction deflt;
        memset(&deflt, 0, sizeof deflt);
        deflt.sa_handler = SIG_DFL;
        sigaction(signal, &deflt, NULL);
        sigset_t just;
        sigemptyset(&just);
        sigaddset(&just, signal);
        sigprocmask(SIG_UNBLOCK, &just, NULL);
        kill(getpid(), signal);
        exit(128 + signal);
    }
    exit(1);
}

int main(int argc, char **argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: keeper <command's pid> <ignored at its start> <lock descriptors> <program> [args]\n");
        return 2;
    }
    const pid_t command = (pid_t)atoi(argv[1]);
    const unsigned long long ignoredAtStart = strtoull(argv[2], NULL, 16);
    const char *locks = argv[3];

    /* The stop signals are the keeper's to take (it never dies of one before what it keeps
     * has ended), and SIGCHLD and the command's SIGTERM wake it. */
    sigset_t taken, before;
    sigemptyset(&taken);
    const int stops[] = {SIGCHLD, SIGTERM, SIGINT, SIGHUP, SIGQUIT};
    for (size_t i = 0; i < sizeof stops / sizeof *stops; ++i) sigaddset(&taken, stops[i]);
    sigprocmask(SIG_BLOCK, &taken, &before);
    struct sigaction childBefore, deflt;
    memset(&deflt, 0, sizeof deflt);
    deflt.sa_handler = SIG_DFL;
    sigaction(SIGCHLD, &deflt, &childBefore); /* ignored, the children would not be waited for */

    prctl(PR_SET_CHILD_SUBREAPER, 1);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != command) return 1; /* the command went before it could be watched */

    const pid_t keeper = getpid();
    const pid_t program = fork();
    if (program < 0) {
        fprintf(stderr, "scripts/lock.sh: cannot start %s (%s)\n", argv[4], strerror(errno));
        return 1;
    }
    if (program == 0) {
        for (const char *at = locks; *at;) {
            char *end;
            const long fd = strtol(at, &end, 10);
            if (end == at) break;
            close((int)fd);
            at = end;
        }
        /* As the command was started: bash ignores Ctrl-C and SIGQUIT in what it starts in
         * the background (this keeper), which the command did not ask for. */
        const int asStarted[] = {SIGINT, SIGQUIT};
        for (size_t i = 0; i < 2; ++i)
            if (!(ignoredAtStart & (1ULL << (asStarted[i] - 1)))) sigaction(asStarted[i], &deflt, NULL);
        sigaction(SIGCHLD, &childBefore, NULL);
        sigprocmask(SIG_SETMASK, &before, NULL);
        /* Should the keeper itself be killed, the program still hears of it. */
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != keeper) _exit(128 + SIGTERM);
        execvp(argv[4], argv + 4);
        fprintf(stderr, "scripts/lock.sh: cannot run %s (%s)\n", argv[4], strerror(errno));
        _exit(127);
    }

    int programStatus = 0, programEnded = 0, ending = 0, endingSeen = 0, killing = 0;
    struct timespec endingSince = {0, 0};
    for (;;) {
        int status;
        pid_t pid;
        while ((pid = waitpid(-1, &status, WNOHANG)) > 0) {
            if (pid == program) {
                programStatus = status;
                programEnded = 1;
            }
        }
        if (pid < 0 && errno == ECHILD) break; /* nothing of it is left */
        /* The command gone, or the program ended and something of it left behind: all of it
         * ends now. */
        if (!ending && (programEnded || getppid() != command)) ending = 1;
        if (ending) {
            struct timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            if (!endingSeen) {
                endingSince = now;
                endingSeen = 1;
            }
            if (!killing && now.tv_sec - endingSince.tv_sec >= kGraceSeconds) {
                killing = 1;
                g_signalledCount = 0;
            }
            SignalWhatIsLeft(killing ? SIGKILL : SIGTERM);
        }
        const struct timespec wait = {ending ? 0 : 1, ending ? 50 * 1000 * 1000 : 0};
        siginfo_t info;
        const int signal = sigtimedwait(&taken, &info, &wait);
        /* The command's own SIGTERM asks it, as the command stops; a stop sent to the whole
         * process group (a terminal's) reaches the program itself. */
        if (signal == SIGTERM && info.si_pid == command) ending = 1;
    }
    if (!programEnded) return 1;
    EndAsTheProgram(programStatus);
    return 1;
}
