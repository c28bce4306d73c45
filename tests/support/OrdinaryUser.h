#ifndef TESTS_SUPPORT_ORDINARYUSER_H
#define TESTS_SUPPORT_ORDINARYUSER_H

#include <string>
#include <vector>

// CI runs as root, whom no right on a file stops: a fault of rights is played by an
// ordinary user. Under root that is the user "nobody" (65534), given the files a test
// makes for it and run through setpriv; anyone else is an ordinary user already and runs
// as themselves. Either way a file or folder whose mode takes a right away (chmod 000,
// 0555, 0600 on a folder) takes it from the ordinary user.
namespace testsupport {

bool RunningAsRoot();

// path and everything in it made the ordinary user's, as a player's own files are; the
// folders above it let it through. Nothing to do but under root.
void GiveToOrdinaryUser(const std::string& path);

// path and the folders above it made passable for the ordinary user, who reads what they
// hold as anyone may (a temporary folder is its maker's alone). Nothing to do but under root.
void LetOrdinaryUserThrough(const std::string& path);

// A program's words run as the ordinary user (for RunProgram).
std::vector<std::string> AsOrdinaryUser(const std::vector<std::string>& args);

} // namespace testsupport

#endif
