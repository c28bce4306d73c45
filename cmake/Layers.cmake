# Layering: a library sees only the headers of the libraries it links.
#
# Sources include headers by their path from the project root ("engine/anim/Animation.h").
# Instead of one include directory for the whole tree, each library publishes its own
# headers under <build>/include/<target>-<scope>/, as links to the sources at the same
# relative paths, and that folder is the library's include directory. Linking a library
# brings its folder; a header of a library that is not linked is not found.
#
# Three things hold the walls of the folders behind them (engine/, framework/, game/):
#   - those include folders: a crossing include is "No such file or directory";
#   - the header check: every published header is compiled on its own, in a one-line source
#     against its own library's usage requirements (<library>_headers, part of the whole
#     build but not of the library's own: the run command builds only what the game needs),
#     so a header that no source of its library includes is held to the same wall, and must
#     be self-contained (MW_HEADER_CHECKS=OFF leaves these targets out);
#   - the include check (scripts/layers/), which reads the walls file mw_write_walls()
#     writes: the libraries' published headers, private halves and links, and the rows of
#     the rules table (cmake/layer-rules.txt: the window-system and device headers, the _pf
#     halves, the root folders, any allowance). It refuses a crossing in words, naming the
#     file and line, the library's folder and what the library links, or the private half
#     the header belongs to. Target mw_layer_check, run before any library compiles, reads
#     every include as written. The compiler launcher of every object of those libraries
#     and their header checks holds every file the compiler actually opened, by its real
#     path, and who included it (the compiler's own list, -H) to the same rules, so no
#     spelling (a macro, a "..", an absolute path, a link) gets past them. Include folders
#     cannot stop "..": each sits beside the others.

option(MW_HEADER_CHECKS "Compile every published header on its own (<library>_headers)" ON)

# The walls file is written once every target is known, at the end of the top folder
# (cmake_language(DEFER), CMake 3.19).
if(CMAKE_VERSION VERSION_LESS 3.19)
  message(FATAL_ERROR " The include check needs CMake 3.19 or later (this is ${CMAKE_VERSION})")
endif()

# A build folder that holds the sources (cmake -S . -B .) would make every file of the
# project a file of the build, which the include check takes for one CMake wrote for a
# library: refused before any library is defined. (Messages start with a space: CMake
# prints such text as it is, unwrapped.)
get_filename_component(MW_REAL_SOURCE_DIR ${PROJECT_SOURCE_DIR} REALPATH)
get_filename_component(MW_REAL_BINARY_DIR ${PROJECT_BINARY_DIR} REALPATH)
string(FIND "${MW_REAL_SOURCE_DIR}/" "${MW_REAL_BINARY_DIR}/" at)
if(at EQUAL 0)
  message(FATAL_ERROR " The build folder ${PROJECT_BINARY_DIR} holds the project's sources (an in-source"
    " configure): the include check would take every file of the project for one of the build.\n"
    " Remove CMakeCache.txt and CMakeFiles/ from it and configure into a folder of its own"
    " (cmake -S . -B build).")
endif()

set(MW_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include)
set(MW_WALLS_FILE ${PROJECT_BINARY_DIR}/layer-walls.txt)
get_filename_component(MW_LAYER_RULES ${CMAKE_CURRENT_LIST_DIR}/layer-rules.txt ABSOLUTE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MW_LAYER_RULES})

# The checker runs once per object: Debian's interpreter by its real path (a shim in front
# of it, such as pyenv's, is a shell script that would cost every compile a second start),
# without the site packages, and its compiled modules kept in the build folder.
find_program(MW_PYTHON3 python3 HINTS /usr/bin REQUIRED)
execute_process(COMMAND ${MW_PYTHON3} -c "import sys; print(sys.executable if sys.version_info >= (3, 9) else '')"
  OUTPUT_VARIABLE MW_PYTHON3_REAL OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT MW_PYTHON3_REAL)
  message(FATAL_ERROR "The include check needs Python 3.9 or later (${MW_PYTHON3})")
endif()
get_filename_component(MW_PYTHON3_REAL ${MW_PYTHON3_REAL} REALPATH)
get_filename_component(MW_LAYER_CHECKER_DIR ${CMAKE_CURRENT_LIST_DIR}/../scripts/layers ABSOLUTE)
file(GLOB MW_LAYER_CHECKER_FILES CONFIGURE_DEPENDS ${MW_LAYER_CHECKER_DIR}/*.py)
set(MW_PYTHON3_RUN ${MW_PYTHON3_REAL} -S -E -X pycache_prefix=${PROJECT_BINARY_DIR}/pycache)
set(MW_LAYER_CHECK ${MW_PYTHON3_RUN} ${MW_LAYER_CHECKER_DIR}/check_layers.py)

# The table is read by the checker before CMake reads a row of it: a row it does not
# understand (a leading space, a capital, a keyword misspelt) or a folder the project does
# not have stops the configure, in words naming the line.
execute_process(COMMAND ${MW_LAYER_CHECK} table ${PROJECT_SOURCE_DIR} ${MW_LAYER_RULES} RESULT_VARIABLE refused)
if(refused)
  message(FATAL_ERROR " The include check cannot read its rules table ${MW_LAYER_RULES} (above)")
endif()

# mw_layer_rule(<var> <keyword>): the words of every row of the rules table that starts
# with <keyword>.
function(mw_layer_rule var keyword)
  file(STRINGS ${MW_LAYER_RULES} rows REGEX "^${keyword}[ \t]")
  set(words)
  foreach(row ${rows})
    string(REGEX REPLACE "^${keyword}[ \t]+" "" row "${row}")
    string(REGEX REPLACE "[ \t]+" ";" row "${row}")
    list(APPEND words ${row})
  endforeach()
  set(${var} ${words} PARENT_SCOPE)
endfunction()

# mw_publish_headers(<target> <PUBLIC|INTERFACE|PRIVATE> <header>...)
# Headers are given as absolute paths or relative to the current source folder. The paths
# from the project root of those other targets see are kept in its MW_PUBLISHED_HEADERS,
# those of its private half in MW_PRIVATE_HEADERS: the walls file carries both, so the
# include check and the include folders read one list.
function(mw_publish_headers target scope)
  set(root ${MW_INCLUDE_ROOT}/${target}-${scope})
  file(REMOVE_RECURSE ${root})
  set(published)
  foreach(header ${ARGN})
    get_filename_component(abs ${header} ABSOLUTE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
    get_filename_component(dir ${root}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${abs} ${root}/${rel} SYMBOLIC)
    list(APPEND published ${rel})
  endforeach()
  file(MAKE_DIRECTORY ${root})
  target_include_directories(${target} ${scope} ${root})
  if(scope STREQUAL "PRIVATE")
    set_property(TARGET ${target} APPEND PROPERTY MW_PRIVATE_HEADERS ${published})
  else()
    set_property(TARGET ${target} APPEND PROPERTY MW_PUBLISHED_HEADERS ${published})
  endif()
endfunction()

# The include check runs whenever a file behind the walls (its headers, sources and the .inc
# fragments sources include beside them: the table's "walled" and "kinds" rows), the checker
# or the walls file changes; every library waits for it, so a crossing fails the build of
# any target.
mw_layer_rule(MW_WALLED_FOLDERS walled)
mw_layer_rule(MW_WALLED_KINDS kinds)
mw_layer_rule(MW_ROOT_FOLDERS root)
# A build folder inside one of the project's folders would be read as part of it.
foreach(folder ${MW_WALLED_FOLDERS} ${MW_ROOT_FOLDERS})
  string(FIND "${MW_REAL_BINARY_DIR}/" "${MW_REAL_SOURCE_DIR}/${folder}/" at)
  if(at EQUAL 0)
    message(FATAL_ERROR " The build folder ${PROJECT_BINARY_DIR} lies inside the project's folder ${folder}/,"
      " whose files the include check reads: configure into a folder of its own (cmake -S . -B build).")
  endif()
endforeach()
set(MW_LAYERED_GLOBS)
foreach(folder ${MW_WALLED_FOLDERS})
  foreach(kind ${MW_WALLED_KINDS})
    list(APPEND MW_LAYERED_GLOBS ${PROJECT_SOURCE_DIR}/${folder}/*${kind})
  endforeach()
endforeach()
file(GLOB_RECURSE MW_LAYERED_FILES CONFIGURE_DEPENDS ${MW_LAYERED_GLOBS})
string(REPLACE ";" "/, " walled "${MW_WALLED_FOLDERS}/")
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/layer-check.stamp
  COMMAND ${MW_LAYER_CHECK} tree ${PROJECT_SOURCE_DIR} ${MW_WALLS_FILE}
  COMMAND ${CMAKE_COMMAND} -E touch ${PROJECT_BINARY_DIR}/layer-check.stamp
  DEPENDS ${MW_LAYER_CHECKER_FILES} ${MW_WALLS_FILE} ${MW_LAYERED_FILES}
  COMMENT "Checking the include rules of ${walled}"
  VERBATIM)
add_custom_target(mw_layer_check ALL DEPENDS ${PROJECT_BINARY_DIR}/layer-check.stamp)

# mw_layer_compiled(<target> <library>)
# Every object of <target> compiles through the include check's launcher, as an object of
# <library>, before any launcher the target already has (ccache). A launcher set on the
# target afterwards is put behind the check again when the walls are written
# (mw_write_walls), so the check stays whatever launcher a target adds.
function(mw_layer_compiled target library)
  set_target_properties(${target} PROPERTIES MW_LAYER_CHECKED_AS ${library})
  set_property(GLOBAL APPEND PROPERTY MW_LAYER_COMPILED ${target})
  mw_layer_launch(${target})
endfunction()

# The check in front of <target>'s C and C++ compiler launchers, unless it is there.
function(mw_layer_launch target)
  get_target_property(library ${target} MW_LAYER_CHECKED_AS)
  set(check ${MW_LAYER_CHECK} compiled ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}
      ${MW_WALLS_FILE} ${library} --)
  list(LENGTH check length)
  foreach(language C CXX)
    get_target_property(launcher ${target} ${language}_COMPILER_LAUNCHER)
    if(NOT launcher)
      set(launcher)
    endif()
    set(head)
    list(LENGTH launcher have)
    if(have GREATER_EQUAL length)
      list(SUBLIST launcher 0 ${length} head)
    endif()
    if(NOT "${head}" STREQUAL "${check}")
      set(launcher ${check} ${launcher})
      set_target_properties(${target} PROPERTIES ${language}_COMPILER_LAUNCHER "${launcher}")
    endif()
  endforeach()
endfunction()

# mw_layer_files(<target> <folder> <file>...)
# Puts <target> behind the walls: the include check holds <file>s (absolute or relative to
# the current source folder) and the target's published headers to what <target> links.
# <folder> is relative to the current source folder and names the library in messages.
function(mw_layer_files target folder)
  get_filename_component(abs ${folder} ABSOLUTE)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
  set(files)
  foreach(file ${ARGN})
    get_filename_component(file ${file} ABSOLUTE)
    file(RELATIVE_PATH file ${PROJECT_SOURCE_DIR} ${file})
    list(APPEND files ${file})
  endforeach()
  set_target_properties(${target} PROPERTIES MW_LAYER_FOLDER ${rel} MW_LAYER_SOURCES "${files}")
  set_property(GLOBAL APPEND PROPERTY MW_LAYERED_TARGETS ${target})
  add_dependencies(${target} mw_layer_check)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    mw_layer_compiled(${target} ${target})
  endif()
endfunction()

# mw_header_check(<target>)
# Compiles each header <target> publishes on its own, in a generated one-line source that
# sees exactly what a user of <target> sees (<target>_headers, an object library in ALL).
# <target> does not wait for it: the game's build (scripts/run.sh) would compile every
# header twice over; the whole build (scripts/test.sh, CI) checks them all.
# The fuzz build leaves it out: it builds only its fuzz targets; so does MW_HEADER_CHECKS=OFF.
function(mw_header_check target)
  get_property(headers TARGET ${target} PROPERTY MW_PUBLISHED_HEADERS)
  if(MW_FUZZ OR NOT MW_HEADER_CHECKS OR NOT headers)
    return()
  endif()
  set(sources)
  foreach(header ${headers})
    set(source ${PROJECT_BINARY_DIR}/header-check/${target}/${header}.cpp)
    # Unchanged contents keep their timestamps: a new configure recompiles nothing.
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n" @ONLY)
    list(APPEND sources ${source})
  endforeach()
  add_library(${target}_headers OBJECT ${sources})
  # <target>'s usage requirements without linking it: the check needs no archive.
  target_include_directories(${target}_headers PRIVATE $<TARGET_PROPERTY:${target},INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target}_headers PRIVATE $<TARGET_PROPERTY:${target},INTERFACE_COMPILE_DEFINITIONS>)
  target_compile_options(${target}_headers PRIVATE $<TARGET_PROPERTY:${target},INTERFACE_COMPILE_OPTIONS>)
  target_link_libraries(${target}_headers PRIVATE $<TARGET_PROPERTY:${target},INTERFACE_LINK_LIBRARIES>)
  add_dependencies(${target}_headers mw_layer_check)
  mw_layer_compiled(${target}_headers ${target})
  # In its library's layer, wherever it is defined.
  get_target_property(folder ${target} MW_LAYER_FOLDER)
  set_target_properties(${target}_headers PROPERTIES MW_LAYER_FOLDER ${folder})
endfunction()

# mw_library(<name> <folder> [DEPS <target>...])
# A static library from the .cpp files of <folder> and its sub-folders that publishes their
# .h files; header-only folders give an interface library. Folders are relative to the
# current source folder. The library stands behind the walls, headers checked on their own;
# its .inc fragments, part of the sources that include them, are held to its walls too.
function(mw_library name folder)
  cmake_parse_arguments(arg "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  file(GLOB_RECURSE fragments CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.inc)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${arg_DEPS})
    mw_publish_headers(${name} PUBLIC ${headers})
  else()
    # Its headers as sources make it a target of its own; <name>_headers checks them.
    add_library(${name} INTERFACE ${headers})
    target_link_libraries(${name} INTERFACE ${arg_DEPS})
    mw_publish_headers(${name} INTERFACE ${headers})
  endif()
  mw_layer_files(${name} ${folder} ${srcs} ${fragments})
  mw_header_check(${name})
endfunction()

# The entries of <list> that are project libraries (<var>): imported packages and
# link-only entries (generator expressions, link flags) are left out.
function(mw_project_libraries var)
  set(found)
  foreach(dep ${ARGN})
    if(TARGET ${dep} AND NOT dep MATCHES "[$:]")
      get_target_property(imported ${dep} IMPORTED)
      if(NOT imported)
        list(APPEND found ${dep})
      endif()
    endif()
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# The project libraries <target> links directly (<var>) and every one it sees headers of,
# itself included (<var>_seen).
function(mw_layer_links target var)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(direct ${target} LINK_LIBRARIES)
  endif()
  mw_project_libraries(links ${direct})
  set(seen ${target})
  set(queue ${links})
  while(queue)
    list(POP_FRONT queue dep)
    if(dep IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${dep})
    get_target_property(next ${dep} INTERFACE_LINK_LIBRARIES)
    mw_project_libraries(next ${next})
    list(APPEND queue ${next})
  endwhile()
  set(${var} ${links} PARENT_SCOPE)
  set(${var}_seen ${seen} PARENT_SCOPE)
endfunction()

# The header and private records of <target> appended to <var>.
function(mw_append_headers var target)
  set(text "${${var}}")
  get_property(headers TARGET ${target} PROPERTY MW_PUBLISHED_HEADERS)
  get_property(private TARGET ${target} PROPERTY MW_PRIVATE_HEADERS)
  foreach(header ${headers})
    string(APPEND text "header ${target} ${header}\n")
  endforeach()
  foreach(header ${private})
    string(APPEND text "private ${target} ${header}\n")
  endforeach()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# The project targets <entries> (link items, sources) name (<var>): an entry that is one,
# and every name in a generator expression ($<LINK_ONLY:...>, $<TARGET_OBJECTS:...>), an
# alias as what it names; imported targets are left out.
function(mw_named_targets var)
  set(found)
  foreach(entry ${ARGN})
    set(names ${entry})
    if(entry MATCHES "[$<>:,]")
      string(REGEX MATCHALL "[A-Za-z0-9_.+-]+" names "${entry}")
      list(APPEND names ${entry})
    endif()
    foreach(name ${names})
      if(TARGET "${name}")
        get_target_property(aliased ${name} ALIASED_TARGET)
        if(aliased)
          set(name ${aliased})
        endif()
        get_target_property(imported ${name} IMPORTED)
        if(NOT imported)
          list(APPEND found ${name})
        endif()
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# What <target> links or takes the objects of (<var>): the targets its link items and the
# generator expressions among its sources name, and their interface's.
function(mw_target_uses var target)
  set(entries)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES SOURCES INTERFACE_SOURCES)
    get_target_property(values ${target} ${property})
    foreach(value ${values})
      if(NOT property MATCHES "SOURCES$" OR value MATCHES "\\$<")
        list(APPEND entries ${value})
      endif()
    endforeach()
  endforeach()
  mw_named_targets(uses ${entries})
  list(REMOVE_ITEM uses ${target})
  set(${var} ${uses} PARENT_SCOPE)
endfunction()

# The object libraries whose objects go into <target> (<var>): those it links directly,
# and those named by $<TARGET_OBJECTS:...> in its sources and in the interface sources of
# what it links (objects of an object library linked further down are not passed on).
function(mw_objects_into var target)
  get_target_property(links ${target} LINK_LIBRARIES)
  mw_named_targets(named ${links})
  set(objects)
  foreach(name ${named})
    get_target_property(type ${name} TYPE)
    if(type STREQUAL "OBJECT_LIBRARY")
      list(APPEND objects ${name})
    endif()
  endforeach()
  set(seen ${target})
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue next)
    set(property INTERFACE_SOURCES)
    if(next STREQUAL target)
      set(property SOURCES)
    endif()
    get_target_property(sources ${next} ${property})
    foreach(source ${sources})
      string(REGEX MATCHALL "\\$<TARGET_OBJECTS:[^>]+>" found "${source}")
      foreach(item ${found})
        string(REGEX REPLACE "^\\$<TARGET_OBJECTS:(.+)>$" "\\1" item "${item}")
        mw_named_targets(item ${item})
        list(APPEND objects ${item})
      endforeach()
    endforeach()
    if(next STREQUAL target)
      mw_named_targets(uses ${links})
    else()
      get_target_property(uses ${next} INTERFACE_LINK_LIBRARIES)
      mw_named_targets(uses ${uses})
    endif()
    foreach(use ${uses})
      if(NOT use IN_LIST seen)
        list(APPEND seen ${use})
        list(APPEND queue ${use})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES objects)
  set(${var} ${objects} PARENT_SCOPE)
endfunction()

# Every target the folder <dir> and the folders under it define (<var>).
function(mw_folder_targets var dir)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    mw_folder_targets(more ${subdir})
    list(APPEND found ${more})
  endforeach()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

# Objects that go into a library behind the walls from an object library (its sources'
# $<TARGET_OBJECTS:...>, or linked) are compiled as that library's: through the check as
# its objects, their sources its sources in the walls file. Objects already checked as
# another library's are refused: an object is held to one library's walls.
function(mw_layer_objects)
  get_property(targets GLOBAL PROPERTY MW_LAYERED_TARGETS)
  foreach(target ${targets})
    mw_objects_into(objects ${target})
    foreach(object ${objects})
      get_target_property(as ${object} MW_LAYER_CHECKED_AS)
      if(as AND NOT as STREQUAL target)
        message(FATAL_ERROR " The objects of ${object}, checked as objects of ${as}, go into ${target}:"
          " an object is held to the walls of one library (make ${object} a part of ${target} only).")
      elseif(NOT as)
        mw_layer_compiled(${object} ${target})
        add_dependencies(${object} mw_layer_check)
        get_target_property(dir ${object} SOURCE_DIR)
        get_target_property(sources ${object} SOURCES)
        foreach(source ${sources})
          if(NOT source MATCHES "\\$<")
            get_filename_component(source ${source} ABSOLUTE BASE_DIR ${dir})
            file(RELATIVE_PATH source ${PROJECT_SOURCE_DIR} ${source})
            if(NOT source MATCHES "^\\.\\./")
              set_property(TARGET ${target} APPEND PROPERTY MW_LAYER_SOURCES ${source})
            endif()
          endif()
        endforeach()
      endif()
    endforeach()
  endforeach()
  # Whatever launcher a target was given since, the check runs first.
  get_property(compiled GLOBAL PROPERTY MW_LAYER_COMPILED)
  foreach(target ${compiled})
    mw_layer_launch(${target})
  endforeach()
endfunction()

# The target records of the walls file: every library and program of the project, its
# folder (a library's behind the walls: the one it stands for) and what it links or takes
# the objects of, for the layers' order.
function(mw_target_records var)
  mw_folder_targets(all ${PROJECT_SOURCE_DIR})
  set(text "${${var}}")
  foreach(target ${all})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(folder ${target} MW_LAYER_FOLDER)
    if(NOT folder)
      get_target_property(dir ${target} SOURCE_DIR)
      file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
      if(folder MATCHES "^\\.\\./")
        continue()
      elseif(folder STREQUAL "")
        set(folder .)
      endif()
    endif()
    mw_target_uses(uses ${target})
    string(REPLACE ";" " " line "target ${target} ${folder} ${uses}")
    string(STRIP "${line}" line)
    string(APPEND text "${line}\n")
  endforeach()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# mw_write_walls(): called once every library of the walls is defined; at the end of the
# top folder, once every target is, writes the walls file the include check reads, one
# record a line:
#   library <name> <folder> <libraries it links>...
#   sees    <name> <libraries whose headers it sees, itself included>...
#   header  <name> <published header, from the project root>
#   private <name> <header of its private half, seen by its own sources only>
#   source  <name> <source file or .inc fragment, from the project root>
#   target  <name> <folder> <project targets it links or takes objects of>...
# The libraries behind the walls have the first four; a library they link from outside the
# walls (the platform) has its header and private records. The rows of the rules table
# follow, then a target record for every target, and the last row, "end <the bytes before
# it>", tells a whole file from one cut short. The checker then reads the file whole, and the
# configure stops on what it refuses (a target in no layer, a link to a higher layer).
function(mw_write_walls)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL mw_write_walls_now)
endfunction()

function(mw_write_walls_now)
  mw_layer_objects()
  get_property(targets GLOBAL PROPERTY MW_LAYERED_TARGETS)
  set(text "# The walls of engine/, framework/ and game/, written by cmake/Layers.cmake.\n")
  set(outside)
  foreach(target ${targets})
    mw_layer_links(${target} links)
    get_target_property(folder ${target} MW_LAYER_FOLDER)
    string(REPLACE ";" " " line "library ${target} ${folder} ${links}")
    string(STRIP "${line}" line)
    string(REPLACE ";" " " seen "${links_seen}")
    string(APPEND text "${line}\nsees ${target} ${seen}\n")
    mw_append_headers(text ${target})
    get_property(sources TARGET ${target} PROPERTY MW_LAYER_SOURCES)
    list(REMOVE_DUPLICATES sources)
    foreach(source ${sources})
      string(APPEND text "source ${target} ${source}\n")
    endforeach()
    list(APPEND outside ${links_seen})
  endforeach()
  list(REMOVE_DUPLICATES outside)
  list(REMOVE_ITEM outside ${targets})
  foreach(target ${outside})
    mw_append_headers(text ${target})
  endforeach()
  # The table's rows as they are, but comments (the checker has read every row), and the
  # target records after them: a compile reads up to those.
  string(APPEND text "# The rules, from cmake/layer-rules.txt.\n")
  file(STRINGS ${MW_LAYER_RULES} rules REGEX "[^ \t]")
  foreach(row ${rules})
    if(NOT row MATCHES "^[ \t]*#")
      string(APPEND text "${row}\n")
    endif()
  endforeach()
  mw_target_records(text)
  string(LENGTH "${text}" bytes)
  string(APPEND text "end ${bytes}\n")
  # Rewritten only when it changes, so a configure alone does not rerun the check.
  set(old "")
  if(EXISTS ${MW_WALLS_FILE})
    file(READ ${MW_WALLS_FILE} old)
  endif()
  if(NOT "${old}" STREQUAL "${text}")
    file(WRITE ${MW_WALLS_FILE} "${text}")
  endif()
  execute_process(COMMAND ${MW_LAYER_CHECK} walls ${PROJECT_SOURCE_DIR} ${MW_WALLS_FILE} RESULT_VARIABLE refused)
  if(refused)
    message(FATAL_ERROR " The include check refuses the build's walls (above)")
  endif()
endfunction()
