/*
 * Lets a test running as root act as a user whom file modes do stop: files change owner, folders
 * above them become passable, and commands get a setpriv prefix. For other users each step does
 * nothing.
 */
#include "tests/support/OrdinaryUser.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace testsupport {

namespace {

const uid_t kNobody = 65534;

} // namespace

bool RunningAsRoot() { return geteuid() == 0; }

void GiveToOrdinaryUser(const std::string& path) {
    if (!RunningAsRoot()) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    // lchown changes a link itself, never its target.
    if (lchown(path.c_str(), kNobody, kNobody) != 0) return;
    for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        (void)lchown(it->path().c_str(), kNobody, kNobody);
    LetOrdinaryUserThrough(fs::path(path).parent_path().string());
}

void LetOrdinaryUserThrough(const std::string& path) {
    if (!RunningAsRoot()) return;
    namespace fs = std::filesystem;
    // Climbs from path to just below the root: /tmp/a/b, /tmp/a, /tmp. A mode of 0700 becomes
    // 0701, passable but not listable.
    for (fs::path up = path; !up.empty() && up != up.root_path(); up = up.parent_path()) {
        struct stat st;
        if (stat(up.c_str(), &st) == 0 && (st.st_mode & S_IXOTH) == 0) chmod(up.c_str(), st.st_mode | S_IXOTH);
    }
}

std::vector<std::string> AsOrdinaryUser(const std::vector<std::string>& args) {
    if (!RunningAsRoot()) return args;
    std::vector<std::string> words = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    words.insert(words.end(), args.begin(), args.end());
    return words;
}

} // namespace testsupport
