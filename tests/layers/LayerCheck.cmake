# cmake -DSOURCE_DIR=<folder that holds src/> [-DTABLE=<ARCHITECTURE.md>] -P LayerCheck.cmake
#
# Fails, naming each file and include, when a layer of src/ includes a layer its row of
# the layer table does not allow ("../" paths count as going around the rule), when code
# outside src/platform includes an outside package's header, or when a quoted include
# names no layer. The build already refuses most of these (each library sees only the
# layers it links); this check also covers headers no source of that library happens to
# include yet, and files the build does not compile on their own.
#
# The table is the one in docs/ARCHITECTURE.md: a row "| `layer/` | ... | `a`, `b` |"
# allows the layers named in its last column; "every layer" allows all of them.

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "give -DSOURCE_DIR=<folder that holds src/>")
endif()
if(NOT TABLE)
  set(TABLE ${SOURCE_DIR}/docs/ARCHITECTURE.md)
endif()

set(layers "")
file(STRINGS ${TABLE} rows REGEX "^\\| `[a-z]+/` \\|")
foreach(row IN LISTS rows)
  string(REGEX MATCH "^\\| `([a-z]+)/`" _ "${row}")
  set(layer ${CMAKE_MATCH_1})
  string(REGEX MATCH "\\|([^|]*)\\|[ \t]*$" _ "${row}")
  set(uses "${CMAKE_MATCH_1}")
  list(APPEND layers ${layer})
  set(allowed_${layer} ${layer})
  if(uses MATCHES "every layer")
    set(every_${layer} TRUE)
  endif()
  string(REGEX MATCHALL "`[a-z]+`" names "${uses}")
  foreach(quoted IN LISTS names)
    string(REPLACE "`" "" used ${quoted})
    list(APPEND allowed_${layer} ${used})
  endforeach()
endforeach()
if(NOT layers)
  message(FATAL_ERROR "no layer table in ${TABLE}")
endif()

# Headers of the compiler and the system: C++ headers have no dot; the C and POSIX headers
# are these and sys/*. Anything else in angle brackets is an outside package's.
set(system_headers
  assert.h ctype.h dirent.h dlfcn.h errno.h fcntl.h fnmatch.h glob.h langinfo.h limits.h locale.h
  math.h poll.h pthread.h pwd.h sched.h signal.h spawn.h stddef.h stdint.h stdio.h stdlib.h
  string.h strings.h termios.h time.h unistd.h wchar.h
  emmintrin.h immintrin.h x86intrin.h)

set(faults "")
file(GLOB folders LIST_DIRECTORIES true ${SOURCE_DIR}/src/*)
foreach(folder IN LISTS folders)
  if(NOT IS_DIRECTORY ${folder})
    continue()
  endif()
  get_filename_component(layer ${folder} NAME)
  list(FIND layers ${layer} known_layer)
  if(known_layer EQUAL -1)
    string(APPEND faults "src/${layer}: a folder that is no layer\n")
    continue()
  endif()
  # Every file of the folder but its build description: headers, sources and whatever
  # is included into them (.inl and the like).
  file(GLOB_RECURSE sources ${folder}/*)
  list(FILTER sources EXCLUDE REGEX "/CMakeLists\\.txt$")
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "<([^>]+)>")
        set(header ${CMAKE_MATCH_1})
        if(NOT layer STREQUAL "platform" AND NOT header MATCHES "^[a-z_]+$" AND NOT header MATCHES "^sys/[a-z_]+\\.h$")
          list(FIND system_headers ${header} known)
          if(known EQUAL -1)
            string(APPEND faults "${name}: includes <${header}>; outside packages are used only in src/platform\n")
          endif()
        endif()
      elseif(line MATCHES "\"([^\"]+)\"")
        set(header ${CMAKE_MATCH_1})
        if(header MATCHES "\\.\\.")
          string(APPEND faults "${name}: includes \"${header}\"; name the layer instead of going up folders\n")
        elseif(NOT header MATCHES "^([a-z]+)/")
          string(APPEND faults "${name}: includes \"${header}\", which names no layer\n")
        else()
          set(used ${CMAKE_MATCH_1})
          list(FIND layers ${used} target)
          list(FIND allowed_${layer} ${used} allowed)
          if(target EQUAL -1)
            string(APPEND faults "${name}: includes \"${header}\", which names no layer\n")
          elseif(NOT every_${layer} AND allowed EQUAL -1)
            string(APPEND faults "${name}: includes \"${header}\"; ${layer} may not use ${used}\n")
          endif()
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  # Printed as they are (an error message would be re-wrapped), one line a break.
  message("${faults}")
  message(FATAL_ERROR "Layer rules broken (see above)")
endif()
message(STATUS "Layer rules hold in ${SOURCE_DIR}/src")
