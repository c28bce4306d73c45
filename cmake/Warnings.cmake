add_compile_options(-Wall -Wextra)
if(MW_WERROR)
  add_compile_options(-Werror)
endif()

if(MW_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(MW_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MW_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  # Everything is instrumented for coverage; only the fuzz targets link the libFuzzer main.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Test code (tests/ and its kit) keeps line tables only: file and line in every backtrace and
# sanitizer report, inlined calls included, without the full debug information the game's
# own code keeps, which is a third of a test object's compile time.
set(MW_TEST_KIT_OPTIONS $<$<OR:$<CONFIG:Debug>,$<CONFIG:RelWithDebInfo>>:-g1>)
# Under the sanitizers the suites' own code is not optimised either (the game's and the
# kit's are): instrumenting optimised test code is most of that build's time, and a case's
# own code does little work; the kit writes the fixtures.
set(MW_TEST_CODE_OPTIONS ${MW_TEST_KIT_OPTIONS})
if(MW_SANITIZE)
  list(APPEND MW_TEST_CODE_OPTIONS -O0)
endif()
