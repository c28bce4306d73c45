#!/usr/bin/env bash
# The walls on a small generated project that builds its libraries with cmake/Layers.cmake
# and the include check, as the real tree does: engine/math (headers only) <- engine/core
# <- engine/scene <- framework/scene, where engine/scene/AgentContext.h is included by no
# source, and a device library under platform/, linked by framework/scene only, whose front
# includes a device header (as the platform may) and whose driver header is in its private
# half; probe/ holds an object of engine/core and one of framework/scene that only the
# include check's compiler launcher reads. Each case writes a file (and at most one more)
# over the clean tree and builds, everything or only the library that owns the file (its
# header check, for a header): the build must fail with the expected words (an extended
# regex), again when built a second time and after the file is touched, and never reach
# the compiler's "No such file", or, given no words, build. The files are put back after
# each case.
# Usage: walls-test.sh <project root> <cmake generator> <c++ compiler>
set -u
root=$1
generator=$2
compiler=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
tree=$tmp/tree
build=$tmp/build
failures=0

put() {  # put <file> <contents, printf %b escapes, or "->target" for a link>
  mkdir -p "$tree/$(dirname "$1")"
  rm -f "$tree/$1"
  case $2 in
    '->'*) ln -s "${2#->}" "$tree/$1" ;;
    *) printf '%b' "$2" >"$tree/$1" ;;
  esac
}

put CMakeLists.txt "cmake_minimum_required(VERSION 3.18)
project(walls LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 17)
add_compile_options(-Wall -Wextra -Werror)
include($root/cmake/Layers.cmake)
mw_library(mw_math     engine/math)
mw_library(mw_core     engine/core     DEPS mw_math)
mw_library(mw_scene    engine/scene    DEPS mw_core)
add_library(mw_device STATIC platform/Device.cpp)
mw_publish_headers(mw_device PUBLIC platform/Device.h)
mw_publish_headers(mw_device PRIVATE platform/DeviceDriver.h)
mw_library(mw_fw_scene framework/scene DEPS mw_scene mw_device)
mw_write_walls()
# Objects of mw_core and mw_fw_scene from outside the walls' folders, which only the
# include check's launcher reads, and the source properties a case may set.
add_library(probe_core OBJECT EXCLUDE_FROM_ALL probe/Core.cpp)
target_link_libraries(probe_core PRIVATE mw_core)
mw_layer_compiled(probe_core mw_core)
add_library(probe_scene OBJECT EXCLUDE_FROM_ALL probe/Scene.cpp)
target_link_libraries(probe_scene PRIVATE mw_fw_scene)
mw_layer_compiled(probe_scene mw_fw_scene)
include(probe/options.cmake)
"
put engine/math/Limits.h '#pragma once\nconstexpr int kLimit = 4;\n'
put engine/core/Core.h '#pragma once\n#include "engine/math/Limits.h"\nint Core();\n'
put engine/core/Core.cpp '#include "engine/core/Core.h"\nint Core() { return kLimit; }\n'
put engine/scene/Scene.h '#pragma once\n#include "engine/core/Core.h"\nint Scene();\n'
put engine/scene/Scene.cpp '#include "engine/scene/Scene.h"\nint Scene() { return Core() + 1; }\n'
put engine/scene/AgentContext.h '#pragma once\nstruct AgentContext { int id; };\n'
put framework/scene/SceneManager.h '#pragma once\n#include "engine/scene/Scene.h"\n#include "engine/math/Limits.h"\nint SceneManager();\n'
put platform/Device.h '#pragma once\n#include <termios.h>\nint Device();\n'
put platform/DeviceDriver.h '#pragma once\n#include "platform/Device.h"\nconstexpr int kDriver = 1;\n'
put platform/Device.cpp '#include "platform/Device.h"\n#include "platform/DeviceDriver.h"\nint Device() { return kDriver; }\n'
put framework/scene/SceneManager.cpp '#include "framework/scene/SceneManager.h"\nint SceneManager() { return Scene() + kLimit; }\n'
put probe/Core.cpp '#include "engine/core/Core.h"\n'
put probe/Scene.cpp '#include "framework/scene/SceneManager.h"\n'
put probe/options.cmake '# Source properties set by a case.\n'
cp -r "$tree" "$tmp/clean"

# Builds the tree, or only the given target; checks the status and output against the
# expected words, and the detail that must follow them, if given.
build_as_expected() {
  local what=$1 expected=$2 target=${3:-all} detail=${4:-} output status
  output=$(cmake --build "$build" --target "$target" 2>&1)
  status=$?
  if [ -z "$expected" ]; then
    [ $status -eq 0 ] && return 0
    echo "FAIL: $what: did not build: $output"
  elif [ $status -eq 0 ]; then
    echo "FAIL: $what: built, expected '$expected'"
  elif ! grep -qE "$expected" <<<"$output"; then
    echo "FAIL: $what: expected '$expected', got: $output"
  elif grep -E ' may not include ' <<<"$output" | grep -qvE "$expected"; then
    echo "FAIL: $what: refused more than '$expected': $output"
  elif grep -qE 'No such file|file not found' <<<"$output"; then
    echo "FAIL: $what: the compiler ran into the crossing before the include check: $output"
  elif [ -n "$detail" ] && ! grep -A1 -E "$expected" <<<"$output" | grep -qE "$detail"; then
    echo "FAIL: $what: expected '$expected' followed by '$detail', got: $output"
  elif output=$(cmake --build "$build" --target "$target" 2>&1) || ! grep -qE "$expected" <<<"$output"; then
    echo "FAIL: $what: a second build did not refuse it again: $output"
  elif touch "$tree/$file" && output=$(cmake --build "$build" --target "$target" 2>&1) ||
       ! grep -qE "$expected" <<<"$output"; then
    echo "FAIL: $what: a build after touching $file did not refuse it again: $output"
  else
    return 0
  fi
  failures=$((failures + 1))
  return 1
}

if ! cmake -S "$tree" -B "$build" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" >"$tmp/configure.log" 2>&1; then
  cat "$tmp/configure.log"
  exit 1
fi
build_as_expected "the clean tree" "" || exit 1
grep -qx 'header mw_scene engine/scene/AgentContext.h' "$build/layer-walls.txt" ||
  { echo "FAIL: the walls file does not publish engine/scene/AgentContext.h"; exit 1; }
grep -qx 'private mw_device platform/DeviceDriver.h' "$build/layer-walls.txt" ||
  { echo "FAIL: the walls file does not hold platform/DeviceDriver.h private"; exit 1; }

# file | contents | words the build must fail with, or nothing | the target built, if not all
#   | the line that must follow the words | a second file and its contents, put beside
cases=(
  'engine/scene/AgentContext.h|#pragma once\n#include "framework/scene/SceneManager.h"\nstruct AgentContext { int id; };\n|^engine/scene/AgentContext\.h:2: engine/scene may not include framework/scene/SceneManager\.h: mw_scene links only mw_core, not mw_fw_scene$'
  'engine/scene/AgentContext.h|#pragma once\nstruct AgentContext { std::string name; };\n|engine/scene/AgentContext\.h:2:[0-9]+: error:'
  'engine/scene/AgentContext.h|#pragma once\n#include "engine/math/Limits.h"\nstruct AgentContext { int id[kLimit]; };\n|'
  'engine/scene/PhysicsContext.h|#pragma once\n#include "framework/scene/SceneManager.h"\n|^engine/scene/PhysicsContext\.h:2: engine/scene may not include framework/scene/SceneManager\.h: mw_scene links only mw_core, not mw_fw_scene$'
  'engine/math/Limits.h|#pragma once\n#include "engine/core/Core.h"\nconstexpr int kLimit = 4;\n|^engine/math/Limits\.h:2: engine/math may not include engine/core/Core\.h: mw_math links no other library, not mw_core$'
  'engine/core/Core.cpp|#include "engine/core/Core.h"\n#include "engine/scene/Scene.h"\nint Core() { return kLimit; }\n|^engine/core/Core\.cpp:2: engine/core may not include engine/scene/Scene\.h: mw_core links only mw_math, not mw_scene$'
  'framework/scene/SceneManager.cpp|#include "framework/scene/SceneManager.h"\n#include "engine/scene/Missing.h"\nint SceneManager() { return 0; }\n|^framework/scene/SceneManager\.cpp:2: framework/scene may not include engine/scene/Missing\.h: no library publishes it$'
  'engine/scene/Scene.cpp|#include "Scene.h"\nint Scene() { return Core() + 1; }\n|^header named without its root .*: engine/scene/Scene\.cpp:1:#include "Scene\.h"$'
  'engine/scene/Steps.inc|#include "framework/scene/SceneManager.h"\n|^engine/scene/Steps\.inc:1: engine/scene may not include framework/scene/SceneManager\.h: mw_scene links only mw_core, not mw_fw_scene$'
  'framework/scene/SceneManager_pf.cpp|#include "platform/Device.h"\nint DeviceReady() { return Device(); }\n|'
  'framework/scene/SceneManager_pf.cpp|#include "platform/DeviceDriver.h"\nint DeviceReady() { return kDriver; }\n|^framework/scene/SceneManager_pf\.cpp:1: framework/scene may not include platform/DeviceDriver\.h: it is in the private half of mw_device, which only its own sources see$'
  'engine/core/Core_pf.cpp|#include "platform/Device.h"\nint CoreDevice() { return Device(); }\n|^engine/core/Core_pf\.cpp:1: engine/core may not include platform/Device\.h: mw_core links only mw_math, not mw_device$'
  # Spellings that reach past the include folders or that a line-by-line reading misses,
  # each refused when the library that owns the file is built alone. Angle brackets climb
  # from one include folder to its neighbour; an absolute path reaches any file.
  'engine/scene/Scene.cpp|#include "engine/scene/Scene.h"\n#include <../mw_fw_scene-PUBLIC/framework/scene/SceneManager.h>\nint Scene() { return Core() + 1; }\n|^relative or absolute include path \(name it from the project root\): engine/scene/Scene\.cpp:2:#include <\.\./mw_fw_scene-PUBLIC/framework/scene/SceneManager\.h>$|mw_scene'
  "engine/core/Core.cpp|#include \"engine/core/Core.h\"\\n#include <$tree/engine/scene/Scene.h>\\nint Core() { return kLimit; }\\n|^relative or absolute include path \\(name it from the project root\\): engine/core/Core\\.cpp:2:#include <.*/engine/scene/Scene\\.h>\$|mw_core"
  # A header named through a macro: what the compiler opened is refused, in a source, in a
  # header that no source includes (its header check, which the library's own build leaves
  # to the whole build), in the private half, and a device.
  'engine/scene/Scene.cpp|#include "engine/scene/Scene.h"\n#define MANAGER "../../framework/scene/SceneManager.h"\n#include MANAGER\nint Scene() { return Core() + 1; }\n|^engine/scene/Scene\.cpp:3: engine/scene may not include framework/scene/SceneManager\.h: mw_scene links only mw_core, not mw_fw_scene$|mw_scene'
  'engine/scene/AgentContext.h|#pragma once\n#define MANAGER <../mw_fw_scene-PUBLIC/framework/scene/SceneManager.h>\n#include MANAGER\nstruct AgentContext { int id; };\n|^engine/scene/AgentContext\.h:3: engine/scene may not include framework/scene/SceneManager\.h: mw_scene links only mw_core, not mw_fw_scene$|mw_scene_headers'
  'framework/scene/SceneManager_pf.cpp|#define DRIVER <../mw_device-PRIVATE/platform/DeviceDriver.h>\n#include DRIVER\nint DeviceReady() { return kDriver; }\n|^framework/scene/SceneManager_pf\.cpp:2: framework/scene may not include platform/DeviceDriver\.h: it is in the private half of mw_device, which only its own sources see$|mw_fw_scene'
  'engine/core/Core.cpp|#include "engine/core/Core.h"\n#define TERMINAL <termios.h>\n#include TERMINAL\nint Core() { return kLimit; }\n|^engine/core/Core\.cpp:3: engine/core may not include termios\.h: it is a window-system or device header, which only the platform includes$|mw_core'
  'engine/scene/Scene.cpp|#define OWN "engine/scene/Scene.h"\n#include OWN\nint Scene() { return Core() + 1; }\n||mw_scene'
  # Directives a line-by-line reading would not see: continued, after a comment, digraph,
  # include_next.
  'engine/scene/Scene.cpp|#include "engine/scene/Scene.h"\n#include \\\n  "../../framework/scene/SceneManager.h"\nint Scene() { return Core() + 1; }\n|^relative or absolute include path \(name it from the project root\): engine/scene/Scene\.cpp:2:#include +"\.\./\.\./framework/scene/SceneManager\.h"$|mw_scene'
  'engine/core/Core.cpp|#include "engine/core/Core.h"\n/* the scene */ #include "engine/scene/Scene.h"\nint Core() { return kLimit; }\n|^engine/core/Core\.cpp:2: engine/core may not include engine/scene/Scene\.h: mw_core links only mw_math, not mw_scene$|mw_core'
  'engine/core/Core.cpp|#include "engine/core/Core.h"\n%:include "engine/scene/Scene.h"\nint Core() { return kLimit; }\n|^engine/core/Core\.cpp:2: engine/core may not include engine/scene/Scene\.h: mw_core links only mw_math, not mw_scene$|mw_core'
  'engine/core/Core.cpp|#include "engine/core/Core.h"\n#include_next "engine/scene/Scene.h"\nint Core() { return kLimit; }\n|^engine/core/Core\.cpp:2: engine/core may not include engine/scene/Scene\.h: mw_core links only mw_math, not mw_scene$|mw_core'
  # A byte-order mark, a vertical tab, a raw string holding "/*" over lines: read as the compiler
  # reads them, before anything compiles. The terminal headers beside termios.h.
  'engine/core/Core.cpp|\xef\xbb\xbf#include <SDL2/SDL.h>\n#include "engine/core/Core.h"\nint Core() { return kLimit; }\n|^window-system or device header: engine/core/Core\.cpp:1:#include <SDL2/SDL\.h>$|mw_core'
  'engine/core/Core.cpp|#include "engine/core/Core.h"\n\v#include <linux/input.h>\nint Core() { return kLimit; }\n|^window-system or device header: engine/core/Core\.cpp:2:.#include <linux/input\.h>$|mw_core'
  'engine/core/Core.cpp|#include "engine/core/Core.h"\nconst char* kOpen = R"(\n/*\n)";\n#include "EGL/egl.h"\nint Core() { return kLimit + kOpen[0]; }\n|^window-system or device header: engine/core/Core\.cpp:5:#include "EGL/egl\.h"$|mw_core'
  'framework/scene/SceneManager.cpp|\xef\xbb\xbf#include "platform/Device.h"\n#include "framework/scene/SceneManager.h"\nint SceneManager() { return Scene() + kLimit; }\n|^platform header outside a _pf half: framework/scene/SceneManager\.cpp:1:#include "platform/Device\.h"$|mw_fw_scene'
  'engine/core/Core.cpp|#include "engine/core/Core.h"\n#include <sys/termios.h>\nint Core() { return kLimit; }\n|^window-system or device header: engine/core/Core\.cpp:2:#include <sys/termios\.h>$|mw_core'
  # The same spellings in objects of the libraries that only the launcher reads, each
  # held to the rules on where the file it opened really lies.
  'probe/Core.cpp|\xef\xbb\xbf#include <SDL2/SDL.h>\n|^probe/Core\.cpp:1: engine/core may not include SDL2/SDL\.h: it is a window-system or device header, which only the platform includes$|probe_core|^  as written: #include <SDL2/SDL\.h>$'
  'probe/Core.cpp|\v#include <linux/input.h>\n|^probe/Core\.cpp:1: engine/core may not include linux/input\.h: it is a window-system or device header, which only the platform includes$|probe_core'
  'probe/Core.cpp|const char* kOpen = R"(\n/*\n)";\n#include "EGL/egl.h"\n|^probe/Core\.cpp:4: engine/core may not include EGL/egl\.h: it is a window-system or device header, which only the platform includes$|probe_core'
  'probe/Scene.cpp|\xef\xbb\xbf#include "platform/Device.h"\n|^probe/Scene\.cpp:1: framework/scene may not include platform/Device\.h: only the _pf halves of classes include platform/ headers$|probe_scene'
  'probe/Core.cpp|#include <asm/termbits.h>\n|^probe/Core\.cpp:1: engine/core may not include asm/termbits\.h: it is a window-system or device header, which only the platform includes$|probe_core'
  'probe/Core.cpp|#include <sys/termios.h>\n|^probe/Core\.cpp:1: engine/core may not include sys/termios\.h: it is a window-system or device header, which only the platform includes$|probe_core'
  # A line marker that claims a file was entered: what follows is still the file's own.
  'probe/Core.cpp|# 1 "spoof.h" 1\n#include <termios.h>\n|^probe/Core\.cpp:2: engine/core may not include termios\.h: it is a window-system or device header, which only the platform includes$|probe_core'
  # A link in a library's folder to another layer's header: the header it really is.
  'engine/core/Core.cpp|#include "engine/core/Core.h"\n#include "engine/core/ProbeIds.h"\nint Core() { return kLimit; }\n|^engine/core/Core\.cpp:2: engine/core may not include engine/scene/Scene\.h: mw_core links only mw_math, not mw_scene$|mw_core||engine/core/ProbeIds.h|->../scene/Scene.h'
  # Paths through /proc/self, which ".." taken away by name would put outside the tree.
  'engine/core/Core.cpp|#include "engine/core/Core.h"\n#define SCENE "/proc/self/cwd/../tree/engine/scene/Scene.h"\n#include SCENE\nint Core() { return kLimit; }\n|^engine/core/Core\.cpp:3: engine/core may not include engine/scene/Scene\.h: mw_core links only mw_math, not mw_scene$|mw_core'
  "engine/core/Core.cpp|#include \"engine/core/Core.h\"\\n#define SCENE \"/proc/self/root$tree/engine/scene/Scene.h\"\\n#include SCENE\\nint Core() { return kLimit; }\\n|^engine/core/Core\\.cpp:3: engine/core may not include engine/scene/Scene\\.h: mw_core links only mw_math, not mw_scene\$|mw_core"
  'engine/core/Core.cpp|#include "engine/core/Core.h"\n#define WINDOW "/proc/self/root/usr/include/SDL2/SDL.h"\n#include WINDOW\nint Core() { return kLimit; }\n|^engine/core/Core\.cpp:3: engine/core may not include SDL2/SDL\.h: it is a window-system or device header, which only the platform includes$|mw_core'
  # Lines renumbered before a header named through a macro, and a header the source's
  # properties give on the command line: the file, and the line or the option.
  'engine/core/Core.cpp|#include "engine/core/Core.h"\n#line 100\n#define SCENE "../../engine/scene/Scene.h"\n#include SCENE\nint Core() { return kLimit; }\n|^engine/core/Core\.cpp:4: engine/core may not include engine/scene/Scene\.h: mw_core links only mw_math, not mw_scene$|mw_core|^  as written: #include SCENE$'
  'engine/core/Core.cpp|#include "engine/core/Core.h"\n# 7 "elsewhere.cpp"\n#define SCENE "../../engine/scene/Scene.h"\n#include SCENE\nint Core() { return kLimit; }\n|^engine/core/Core\.cpp:4: engine/core may not include engine/scene/Scene\.h: mw_core links only mw_math, not mw_scene$|mw_core|^  as written: #include SCENE$'
  'probe/options.cmake|set_source_files_properties(engine/core/Core.cpp PROPERTIES COMPILE_OPTIONS "-include;${CMAKE_SOURCE_DIR}/engine/scene/Scene.h")\n|^engine/core/Core\.cpp: engine/core may not include engine/scene/Scene\.h: mw_core links only mw_math, not mw_scene$|mw_core|^  given by the option -include .*/engine/scene/Scene\.h$'
  # A precompiled header of a header the library may not see: the file CMake writes into the
  # build folder to include it is judged as the library's, when the header is precompiled.
  'probe/options.cmake|target_precompile_headers(mw_core PRIVATE "${CMAKE_SOURCE_DIR}/engine/scene/Scene.h")\n|^<build>/[^:]*/cmake_pch\.hxx:[0-9]+: engine/core may not include engine/scene/Scene\.h: mw_core links only mw_math, not mw_scene$|mw_core|^  as written: #include ".*/engine/scene/Scene\.h", from the option -include .*/cmake_pch\.hxx$'
  # Lines ended by a lone carriage return: the line refused is the one shown.
  'engine/core/Core.cpp|#include "engine/core/Core.h"\r#define SCENE "../../engine/scene/Scene.h"\r#include SCENE\nint Core() { return kLimit; }\n|^engine/core/Core\.cpp:3: engine/core may not include engine/scene/Scene\.h: mw_core links only mw_math, not mw_scene$|mw_core|^  as written: #include SCENE$'
  # A raw string whose text is an include is no include.
  'engine/core/Core.cpp|#include "engine/core/Core.h"\nconst char* kExample = R"x(\n)"\n#include "engine/scene/Scene.h"\n)x";\nint Core() { return kLimit + kExample[0]; }\n||mw_core'
)

restore() {
  rm -f "$tree/$1"
  if [ -e "$tmp/clean/$1" ]; then cp "$tmp/clean/$1" "$tree/$1"; fi
}
for entry in "${cases[@]}"; do
  IFS='|' read -r file contents expected target detail file2 contents2 <<<"$entry"
  put "$file" "$contents"
  [ -z "${file2:-}" ] || put "$file2" "$contents2"
  build_as_expected "$file with '$contents'${file2:+ and $file2}" "$expected" "$target" "$detail"
  restore "$file"
  [ -z "${file2:-}" ] || restore "$file2"
done
build_as_expected "the clean tree put back" ""

if [ $failures -ne 0 ]; then
  echo "$failures of $((${#cases[@]} + 1)) builds were not as expected"
  exit 1
fi
echo "all ${#cases[@]} cases as expected"
