#!/usr/bin/env bash
# The walls on a small generated project that builds its libraries with cmake/Layers.cmake
# and the include check, as the real tree does, from copies of cmake/Layers.cmake, the rules
# table and the checker: engine/math (headers only) <- engine/core <- engine/scene <-
# framework/scene <- game/talk, where engine/scene/AgentContext.h is included by no source,
# and a device library under platform/, linked by framework/scene only, whose front
# includes a device header (as the platform may) and whose driver header is in its private
# half; probe/ holds an object of engine/core and one of framework/scene, defined in tests/,
# that only the include check's compiler launcher reads. Each case writes a file (and at
# most two more) over the clean tree and builds, everything or only the library that owns
# the file (its header check, for a header): the build (or the configure it starts) must
# fail with the expected words (an extended regex), again when built a second time and
# after the file is touched, and never reach the compiler's "No such file", or, given no
# words, build. The files are put back after each case. Then the configure in the sources
# or inside one of their folders, and the walls file cut short, each refused in words.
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

put() {  # put <file> <contents, printf %b escapes; "->target" for a link; "sed:<script>" to edit the clean file>
  mkdir -p "$tree/$(dirname "$1")"
  rm -f "$tree/$1"
  case $2 in
    '->'*) ln -s "${2#->}" "$tree/$1" ;;
    'sed:'*) sed -e "${2#sed:}" "$tmp/clean/$1" >"$tree/$1" ;;
    *) printf '%b' "$2" >"$tree/$1" ;;
  esac
}

mkdir -p "$tree/cmake" "$tree/scripts/layers" "$tree/host" "$tree/tools" "$tree/bench" "$tree/fuzz"
cp "$root/cmake/Layers.cmake" "$root/cmake/layer-rules.txt" "$tree/cmake/"
cp "$root"/scripts/layers/*.py "$tree/scripts/layers/"
put CMakeLists.txt "cmake_minimum_required(VERSION 3.18)
project(walls LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 17)
add_compile_options(-Wall -Wextra -Werror)
include(cmake/Layers.cmake)
add_subdirectory(platform)
mw_library(mw_math      engine/math)
mw_library(mw_core      engine/core     DEPS mw_math)
mw_library(mw_scene     engine/scene    DEPS mw_core)
mw_library(mw_fw_scene  framework/scene DEPS mw_scene mw_device)
mw_library(mw_game_talk game/talk       DEPS mw_fw_scene)
# The source properties, links and folders a case may add.
include(probe/options.cmake)
mw_write_walls()
add_subdirectory(tests)
"
put platform/CMakeLists.txt "add_library(mw_device STATIC Device.cpp)
mw_publish_headers(mw_device PUBLIC Device.h)
mw_publish_headers(mw_device PRIVATE DeviceDriver.h)
"
put tests/CMakeLists.txt "# Objects of mw_core and mw_fw_scene from outside the walls' folders, which only the
# include check's launcher reads.
add_library(probe_core OBJECT EXCLUDE_FROM_ALL \${PROJECT_SOURCE_DIR}/probe/Core.cpp)
target_link_libraries(probe_core PRIVATE mw_core)
mw_layer_compiled(probe_core mw_core)
add_library(probe_scene OBJECT EXCLUDE_FROM_ALL \${PROJECT_SOURCE_DIR}/probe/Scene.cpp)
target_link_libraries(probe_scene PRIVATE mw_fw_scene)
mw_layer_compiled(probe_scene mw_fw_scene)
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
put game/talk/Talker.h '#pragma once\n#include "framework/scene/SceneManager.h"\nint Talker();\n'
put game/talk/Talker.cpp '#include "game/talk/Talker.h"\nint Talker() { return SceneManager(); }\n'
put probe/Core.cpp '#include "engine/core/Core.h"\n'
put probe/Scene.cpp '#include "framework/scene/SceneManager.h"\n'
put probe/options.cmake '# Source properties, links and folders a case adds.\n'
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
#   | the line that must follow the words | a second file and its contents, put beside | a third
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
  # The layers' order, from the table: a library that links one of a higher layer, and so
  # would see its headers, stops the configure, in words naming both and their layers.
  'probe/options.cmake|target_link_libraries(mw_core PRIVATE mw_game_talk)\n|mw_core \(engine/core, layer engine\) links mw_game_talk \(game/talk, layer game\): a library links only libraries of its own layer and of the layers below it|||engine/core/Core.cpp|#include "engine/core/Core.h"\n#include "game/talk/Talker.h"\nint Core() { return kLimit + Talker(); }\n'
  'probe/options.cmake|target_link_libraries(mw_scene PUBLIC mw_fw_scene)\n|mw_scene \(engine/scene, layer engine\) links mw_fw_scene \(framework/scene, layer framework\)'
  # Rows of the table the checker cannot read, or that name a folder the project does not
  # have: the configure stops, naming the line, before the row is lost and what it refused
  # builds (SDL in mw_math, a path relative to the includer behind the walls).
  'cmake/layer-rules.txt|sed:s/^device SDL/ device SDL/|layer-rules\.txt:[0-9]+: a row not understood [^:]*: . device SDL\*|||engine/math/Window.h|#pragma once\n#include <SDL2/SDL.h>\n'
  'cmake/layer-rules.txt|sed:s/^device SDL/Device SDL/|layer-rules\.txt:[0-9]+: a row not understood [^:]*: .Device SDL\*|||engine/math/Window.h|#pragma once\n#include <SDL2/SDL.h>\n'
  'cmake/layer-rules.txt|sed:s/^walled engine/walled engne/|layer-rules\.txt:[0-9]+: walled names engne, which is no folder of the project|||engine/core/Core.cpp|#include "engine/core/Core.h"\n#include "../math/Limits.h"\nint Core() { return kLimit; }\n'
  'cmake/layer-rules.txt|sed:s/^root engine/root engne/|layer-rules\.txt:[0-9]+: root names engne, which is no folder of the project'
  # A compiler launcher a library is given after it is defined (a cache, a timer) runs
  # behind the check, which still refuses what the library opens.
  'probe/options.cmake|set_target_properties(mw_core PROPERTIES CXX_COMPILER_LAUNCHER /usr/bin/env)\n|^engine/core/Core\.cpp:3: engine/core may not include engine/scene/Scene\.h: mw_core links only mw_math, not mw_scene$|mw_core||engine/core/Core.cpp|#include "engine/core/Core.h"\n#define SCENE "../../engine/scene/Scene.h"\n#include SCENE\nint Core() { return kLimit; }\n'
  'probe/options.cmake|set_target_properties(mw_core PROPERTIES CXX_COMPILER_LAUNCHER /usr/bin/env)\n||mw_core'
  # An object library in a new folder behind the walls whose objects go into a library
  # (through its sources, or linked): compiled as that library's, its files read as its.
  'probe/options.cmake|add_subdirectory(engine/extra)\n|^engine/extra/Extra\.cpp:2: engine/core may not include engine/scene/AgentContext\.h: mw_core links only mw_math, not mw_scene$|mw_core||engine/extra/CMakeLists.txt|add_library(mw_core_extra OBJECT Extra.cpp)\ntarget_sources(mw_core PRIVATE $<TARGET_OBJECTS:mw_core_extra>)\n|engine/extra/Extra.cpp|#define AGENT "../../engine/scene/AgentContext.h"\n#include AGENT\n'
  'probe/options.cmake|add_subdirectory(engine/extra)\n|^engine/extra/Extra\.cpp:2: engine/core may not include SDL2/SDL\.h: it is a window-system or device header, which only the platform includes$|mw_core||engine/extra/CMakeLists.txt|add_library(mw_core_extra OBJECT Extra.cpp)\ntarget_link_libraries(mw_core PRIVATE mw_core_extra)\n|engine/extra/Extra.cpp|#define WINDOW <SDL2/SDL.h>\n#include WINDOW\n'
  'probe/options.cmake|add_subdirectory(engine/extra)\n|The objects of mw_core_extra, checked as objects of mw_[a-z]+, go into mw_[a-z]+|||engine/extra/CMakeLists.txt|add_library(mw_core_extra OBJECT Extra.cpp)\ntarget_link_libraries(mw_core PRIVATE mw_core_extra)\ntarget_link_libraries(mw_scene PRIVATE mw_core_extra)\n|engine/extra/Extra.cpp|int kExtra = 0;\n'
  # A file behind the walls that no library holds.
  'engine/extra/Extra.cpp|int kExtra = 0;\n|^engine/extra/Extra\.cpp: no library lists it and no library.s folder holds it'
)

restore() {
  rm -f "$tree/$1"
  if [ -e "$tmp/clean/$1" ]; then cp "$tmp/clean/$1" "$tree/$1"; fi
}
for entry in "${cases[@]}"; do
  IFS='|' read -r file contents expected target detail file2 contents2 file3 contents3 <<<"$entry"
  put "$file" "$contents"
  [ -z "${file2:-}" ] || put "$file2" "$contents2"
  [ -z "${file3:-}" ] || put "$file3" "$contents3"
  build_as_expected "$file with '$contents'${file2:+ and $file2}${file3:+ and $file3}" "$expected" "$target" "$detail"
  restore "$file"
  [ -z "${file2:-}" ] || restore "$file2"
  [ -z "${file3:-}" ] || restore "$file3"
done
build_as_expected "the clean tree put back" ""
runs=$((${#cases[@]} + 1))

# A configure in the sources, or into a folder inside one of the project's folders, stops
# before anything is built, in words: the include check would take the project's files for
# the build's, or read the build's among the project's.
for folder in "" /engine/build; do
  runs=$((runs + 1))
  rm -rf "$tmp/insource"
  cp -r "$tmp/clean" "$tmp/insource"
  output=$(cmake -S "$tmp/insource" -B "$tmp/insource$folder" -G "$generator" -DCMAKE_CXX_COMPILER="$compiler" 2>&1)
  status=$?
  if [ -z "$folder" ]; then
    expected="holds the project's sources \(an in-source configure\)"
  else
    expected="lies inside the project's folder engine/"
  fi
  if [ $status -eq 0 ] || ! grep -qE "$expected" <<<"$output"; then
    echo "FAIL: a configure into $tmp/insource$folder: expected '$expected', got: $output"
    failures=$((failures + 1))
  fi
done

# The walls file cut short, before its first device row or at half its length: the tree
# reading (the build) and the launcher (an object of mw_core naming a device header) each
# refuse it in words, until a configure writes it whole again.
walls=$build/layer-walls.txt
cp "$walls" "$tmp/walls.whole"
for cut in $(grep -b -m1 '^device' "$walls" | cut -d: -f1) $(($(stat -c %s "$walls") / 2)); do
  head -c "$cut" "$tmp/walls.whole" >"$walls"
  put probe/Core.cpp '#include <termios.h>\n'
  for target in all probe_core; do
    runs=$((runs + 1))
    if output=$(cmake --build "$build" --target "$target" 2>&1) ||
       ! grep -qE "layer-walls\.txt[:0-9]*: the walls file is cut short" <<<"$output"; then
      echo "FAIL: the walls file cut at byte $cut, building $target: expected it refused as cut short, got: $output"
      failures=$((failures + 1))
    fi
  done
  restore probe/Core.cpp
  cmake -S "$tree" -B "$build" >/dev/null 2>&1
  cmp -s "$walls" "$tmp/walls.whole" || { echo "FAIL: a configure did not write the walls file whole again"; exit 1; }
done
build_as_expected "the clean tree after the walls file is written again" ""

if [ $failures -ne 0 ]; then
  echo "$failures of $runs builds or configures were not as expected"
  exit 1
fi
echo "all $runs builds and configures as expected"
