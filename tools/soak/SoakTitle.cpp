/*
 * Forks a child to generate the placeholder title and watches it from the parent, turning the way
 * the child ends into a Written value. The child sends its fault text through a pipe and its
 * success through its exit status, while the parent polls the pipe, the child and the stop signal
 * in turn. Any result but Whole has the placeholder folder removed, and only a failure is printed,
 * since a stop is no fault.
 */
#include "tools/soak/SoakTitle.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "tools/soak/SoakRun.h"
#include "tools/soak/SoakStop.h"
#include "tools/cmdline/WriteWhole.h"
#include "tools/titlegen/TitleWriter.h"

namespace soak {

namespace {

// Writes the placeholder title in a process of its own, so that a stop (Ctrl-C, SIGTERM,
// SIGHUP) ends the writing at once rather than after the whole title, which takes
// seconds. The writer's fault comes back through a pipe; the writer ends with the soak,
// however the soak ends.
Written WriteInItsOwnProcess(const titlegen::Manifest& manifest, const std::string& title,
                             const std::string& sharedAudio, std::string& error) {
    if (StopSignal() != 0) return Written::Stopped;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        error = std::string("cannot start its writer: ") + std::strerror(errno);
        return Written::Failed;
    }
    // Taken before the fork, so the child can compare it with its parent's id and notice a soak
    // that died in between.
    const pid_t soak = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("cannot start its writer: ") + std::strerror(errno);
        close(ends[0]);
        close(ends[1]);
        return Written::Failed;
    }
    if (pid == 0) {
        if (!EndWithTheSoak(soak)) _exit(127);
        close(ends[0]);
        std::vector<std::string> files;
        std::string fault;
        const bool whole = titlegen::WriteTitle(manifest, {title, sharedAudio}, files, fault);
        int err = 0;
        cmdline::WriteWhole(ends[1], fault.data(), fault.size(), err);
        // _exit leaves the stdio buffers copied from the parent unflushed, so its pending output
        // is not printed twice.
        _exit(whole ? 0 : 1);
    }
    close(ends[1]);
    // With a non-blocking end, a read of an empty pipe fails with EAGAIN and ends take, so the
    // loop goes on to check the child and the stop.
    fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    std::string fault;
    const auto take = [&] {
        char buffer[512];
        for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);)
            if (n > 0) fault.append(buffer, static_cast<std::size_t>(n));
    };
    int status = 0;
    for (;;) {
        // Draining on each turn keeps a fault longer than the pipe holds from blocking the writer
        // for good.
        take();
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        if (StopSignal() != 0) {
            kill(pid, SIGKILL);
            // Reaped before returning, so the writer is gone when the caller removes its folder.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            close(ends[0]);
            return Written::Stopped;
        }
        std::this_thread::sleep_for(kTick);
    }
    // The writer may have written its fault and exited after the last take, so what is left in the
    // pipe is read once more.
    take();
    close(ends[0]);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return Written::Whole;
    if (!fault.empty()) error = fault;
    else if (WIFSIGNALED(status)) error = std::string("its writer was killed by signal ") + strsignal(WTERMSIG(status));
    else error = "its writer ended with status " + std::to_string(WEXITSTATUS(status));
    return Written::Failed;
}

// Half a title is no title: what its writer wrote goes, however the writing ended.
void ClearHalfTitle(const std::string& placeholder) {
    std::error_code ec;
    std::filesystem::remove_all(placeholder, ec);
    if (ec)
        std::fprintf(stderr, "mw_soak: placeholder title: %s could not be removed (%s)\n", placeholder.c_str(),
                     ec.message().c_str());
}

} // namespace

Written WritePlaceholderTitle(const titlegen::Manifest& manifest, const std::string& work, std::string& title,
                              std::string& sharedAudio) {
    const std::string placeholder = work + "/placeholder";
    title = placeholder + "/Title";
    sharedAudio = placeholder + "/Shared";
    std::string error;
    const Written written = WriteInItsOwnProcess(manifest, title, sharedAudio, error);
    if (written == Written::Failed) std::fprintf(stderr, "mw_soak: placeholder title: %s\n", error.c_str());
    if (written != Written::Whole) ClearHalfTitle(placeholder);
    return written;
}

} // namespace soak
