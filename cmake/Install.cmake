# Where an install puts the game, and what the desktop's software centre is told about
# it. The defaults suit a prefix of its own (/usr/local, ~/.local, /opt/sprongle); a
# distribution sets its own folders, such as the Debian package's
# -DCMAKE_INSTALL_BINDIR=games -DSPRONGLE_INSTALL_DATADIR=share/games/sprongle.

# A STRING entry, not PATH: CMake would turn a relative PATH given with -D into an
# absolute one inside the build folder.
set(SPRONGLE_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/sprongle" CACHE STRING
    "Where the game's data (SprongleRes.zip, difficulty.bin) is installed, relative to the prefix")
# The application's id: the AppStream file's, the desktop entry's and the icons' name.
set(SPRONGLE_APP_ID org.sprongle.sprongle)
set(SPRONGLE_HOMEPAGE_URL "https://sprongle.org/" CACHE STRING "The game's home page, for the software centre")
set(SPRONGLE_BUGTRACKER_URL "https://sprongle.org/bugs/" CACHE STRING "Where players report bugs")
set(SPRONGLE_HELP_URL "https://sprongle.org/help/" CACHE STRING "Where players find help on the web")
set(SPRONGLE_TRANSLATE_URL "https://sprongle.org/translate/" CACHE STRING "Where translators join in")
set(SPRONGLE_SCREENSHOT_URL "https://sprongle.org/screenshots/${PROJECT_VERSION}/" CACHE STRING
    "The folder on the web that holds the screenshots the tests make (<build>/screenshots), ending in /")

foreach(url SPRONGLE_HOMEPAGE_URL SPRONGLE_BUGTRACKER_URL SPRONGLE_HELP_URL SPRONGLE_TRANSLATE_URL SPRONGLE_SCREENSHOT_URL)
  if(NOT ${url} MATCHES "^https?://[^ <>&\"]+$")
    message(FATAL_ERROR "${url} must be an http or https address, not '${${url}}'")
  endif()
endforeach()
if(NOT SPRONGLE_SCREENSHOT_URL MATCHES "/$")
  message(FATAL_ERROR "SPRONGLE_SCREENSHOT_URL names a folder and must end in /, not '${SPRONGLE_SCREENSHOT_URL}'")
endif()

# The program finds its data from where it lies itself, so that an installed tree still
# works once moved to another prefix: the way from the program's folder to the data's
# is fixed when the build is configured. (Folders given as absolute paths stay where
# they are when the prefix moves; the program then finds its data by the full path.)
if(IS_ABSOLUTE "${SPRONGLE_INSTALL_DATADIR}")
  set(SPRONGLE_INSTALL_FULL_DATADIR "${SPRONGLE_INSTALL_DATADIR}")
else()
  set(SPRONGLE_INSTALL_FULL_DATADIR "${CMAKE_INSTALL_PREFIX}/${SPRONGLE_INSTALL_DATADIR}")
endif()
file(RELATIVE_PATH SPRONGLE_DATA_FROM_PROGRAM "${CMAKE_INSTALL_FULL_BINDIR}" "${SPRONGLE_INSTALL_FULL_DATADIR}")
