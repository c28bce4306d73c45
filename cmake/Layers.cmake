# Layering: a library sees only the headers of the libraries it links.
#
# Sources include headers by their path from the project root ("engine/anim/Animation.h").
# Instead of one include directory for the whole tree, each library publishes its own
# headers under <build>/include/<target>/, as links to the sources at the same relative
# paths, and that folder is the library's include directory. Linking a library brings
# its folder; a header of a library that is not linked is not found.

set(MW_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include)

# mw_publish_headers(<target> <PUBLIC|INTERFACE|PRIVATE> <header>...)
# Headers are given as absolute paths or relative to the current source folder.
function(mw_publish_headers target scope)
  set(root ${MW_INCLUDE_ROOT}/${target}-${scope})
  file(REMOVE_RECURSE ${root})
  foreach(header ${ARGN})
    get_filename_component(abs ${header} ABSOLUTE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
    get_filename_component(dir ${root}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${abs} ${root}/${rel} SYMBOLIC)
  endforeach()
  file(MAKE_DIRECTORY ${root})
  target_include_directories(${target} ${scope} ${root})
endfunction()

# mw_library(<name> <folder> [DEPS <target>...] [SOURCES_EXCLUDE <regex>])
# A static library from the .cpp files of <folder> and its sub-folders that publishes their
# .h files; header-only folders give an interface library. Folders are relative to the
# current source folder.
function(mw_library name folder)
  cmake_parse_arguments(arg "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${arg_DEPS})
    mw_publish_headers(${name} PUBLIC ${headers})
    # The include rules' check (top CMakeLists.txt) runs before any library compiles.
    if(TARGET mw_layer_check)
      add_dependencies(${name} mw_layer_check)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${arg_DEPS})
    mw_publish_headers(${name} INTERFACE ${headers})
  endif()
endfunction()
