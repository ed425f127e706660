# Compiler flags and the two helpers every subsystem folder uses.

add_compile_options(-Wall -Wextra)
if(SPRONGLE_WERROR)
  add_compile_options(-Werror)
endif()

# The tests are many programs linking the same libraries; ld.lld links them in about a
# third of the processor time GNU ld takes.
if(SPRONGLE_LINKER)
  add_link_options(-fuse-ld=${SPRONGLE_LINKER})
endif()

# A sanitizer's report needs the functions, files and lines of the code, not its local
# variables: the sanitizer and fuzz builds keep only those (-g1), and so compile faster.
if(NOT SPRONGLE_SANITIZE STREQUAL "" OR SPRONGLE_BUILD_FUZZ)
  add_compile_options(-g1)
endif()

if(SPRONGLE_SANITIZE STREQUAL "address")
  # At -O2 the address and undefined-behaviour instrumentation makes the optimiser take a
  # third longer over every file than at -O1, which still keeps every check (fewer
  # accesses are optimised away, if anything). At -O1, g++ 12 takes a variable of
  # std::string's own inlined code in the JPEG reader for one longjmp may clobber; the
  # normal build keeps that warning for our own variables.
  add_compile_options(-O1 -Wno-clobbered)
  # g++ 12 reports uninitialised values inside the standard library's own code
  # (std::regex, std::function) once the sanitizer's instrumentation is inlined
  # there; the normal build keeps the warning.
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
                      -Wno-maybe-uninitialized)
  add_link_options(-fsanitize=address,undefined)
elseif(SPRONGLE_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT SPRONGLE_SANITIZE STREQUAL "")
  message(FATAL_ERROR "SPRONGLE_SANITIZE must be empty, 'address' or 'thread', not '${SPRONGLE_SANITIZE}'")
endif()

# Fuzz builds: every library carries coverage for libFuzzer and the address and
# undefined-behaviour checks; the fuzz targets add the libFuzzer driver itself.
if(SPRONGLE_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SPRONGLE_BUILD_FUZZ needs clang (libFuzzer); configure with CXX=clang++ (see fuzz/run.sh)")
  endif()
  if(NOT SPRONGLE_SANITIZE STREQUAL "")
    message(FATAL_ERROR "SPRONGLE_BUILD_FUZZ brings its own sanitizers; leave SPRONGLE_SANITIZE empty")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# What every test runs with: SDL's headless drivers, and under the sanitizers
# the lists of what outside libraries do that is not ours to mend (leaks, races).
# Tests see the game in English, whatever language the machine running them reads;
# the language tests choose theirs.
# SPRONGLE_INSTALLED_DATA left empty: an installed copy of the game is never read.
set(SPRONGLE_TEST_ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;LANGUAGE=en;SPRONGLE_INSTALLED_DATA=")
if(SPRONGLE_SANITIZE STREQUAL "address")
  list(APPEND SPRONGLE_TEST_ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")
elseif(SPRONGLE_SANITIZE STREQUAL "thread")
  list(APPEND SPRONGLE_TEST_ENVIRONMENT
       "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan.supp")
endif()

# sprongle_library(NAME [DEPS target...] [PRIVATE_DEPS target...] [EXCLUDE file.cpp...])
# Builds every .cpp of src/NAME (but the excluded ones) into the static library sprongle_NAME.
# Headers are included as "NAME/Header.h". A library sees its own headers and those of the
# libraries it links, nothing else: its include folder in the build tree holds a single link,
# NAME -> src/NAME, so that an include of a layer it does not link fails to compile.
# PRIVATE_DEPS are linked but their headers are not passed on to the layers above (the
# outside packages of src/platform, which the rest of the game reaches through our headers).
function(sprongle_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  add_library(sprongle_${name} STATIC ${sources})
  set(include_dir ${PROJECT_BINARY_DIR}/include/${name})
  file(MAKE_DIRECTORY ${include_dir})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${include_dir}/${name} SYMBOLIC)
  target_include_directories(sprongle_${name} PUBLIC ${include_dir})
  target_link_libraries(sprongle_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# sprongle_tests(NAME [DEPS target...])
# Builds every .cpp of tests/NAME into the GoogleTest program test_NAME and
# registers each test case with CTest. Tests find their committed data through
# the SPRONGLE_TEST_DATA definition and write only below their build folder.
function(sprongle_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  # Tests may look at any layer, whatever the libraries they link pass on.
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(test_${name} PRIVATE
    SPRONGLE_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    SPRONGLE_BUILD_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(test_${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
  # The environment is set by a script of ours that ctest reads after the discovered
  # tests: given to the discovery as a property, a list is written out word by word and
  # every test saw only its first variable (no sanitizer suppressions, no dummy audio).
  set(script ${CMAKE_CURRENT_BINARY_DIR}/test_${name}_environment.cmake)
  file(WRITE ${script} "if(test_${name}_TESTS)\n"
                       "  set_tests_properties(\${test_${name}_TESTS} PROPERTIES ENVIRONMENT [==[${SPRONGLE_TEST_ENVIRONMENT}]==])\n"
                       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# A test program that runs the built game on its built content: both are built first,
# and the test reaches them through tests/support (support/BuiltGame.h, support/GameRun.h).
function(sprongle_runs_game target)
  target_link_libraries(${target} PRIVATE sprongle_test_support)
  if(TARGET sprongle)
    add_dependencies(${target} sprongle)
  endif()
  if(TARGET sprongle_content)
    add_dependencies(${target} sprongle_content)
  endif()
endfunction()
