# Installs the build into a fresh prefix and checks that the desktop finds the
# game (entry and icons) and that the installed game finds its installed content
# without being told: a build list that only the installed copy has must load.
#   cmake -DBUILD=dir -DPREFIX=dir -P InstallCheck.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}" RESULT_VARIABLE r OUTPUT_QUIET)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${r}")
endif()
foreach(f bin/brakenridge share/applications/brakenridge.desktop share/icons/hicolor/scalable/apps/brakenridge.svg
          share/icons/hicolor/256x256/apps/brakenridge.png share/brakenridge/content/build.json)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "${f} is not installed")
  endif()
endforeach()
file(READ "${PREFIX}/share/applications/brakenridge.desktop" entry)
if(NOT entry MATCHES "Exec=brakenridge\n" OR NOT entry MATCHES "Icon=brakenridge\n")
  message(FATAL_ERROR "the desktop entry does not start the game with its icon")
endif()

set(content "${PREFIX}/share/brakenridge/content")
file(WRITE "${content}/scenes/Installed.json" "{\"objects\": []}")
file(WRITE "${content}/build.json" "{\"scenes\": [\"Installed\"]}")
file(WRITE "${PREFIX}/check.scenario" "expect scene Installed\n")
execute_process(COMMAND "${PREFIX}/bin/brakenridge" --headless --prefs "${PREFIX}/prefs.db" --scenario "${PREFIX}/check.scenario"
                WORKING_DIRECTORY "${PREFIX}" RESULT_VARIABLE r ERROR_VARIABLE err)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "the installed game did not start in its installed content (${r}): ${err}")
endif()
