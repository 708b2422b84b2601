# Installs the build into a fresh prefix and runs the installed program from a folder
# that is neither its own nor the build's: it must find its assets under the prefix
# and show its texts. Run as: cmake -DBUILD=<build dir> -DWORK=<scratch dir> -P installed_app.cmake
file(REMOVE_RECURSE "${WORK}")
set(prefix "${WORK}/prefix")
set(elsewhere "${WORK}/elsewhere")
file(MAKE_DIRECTORY "${elsewhere}")
unset(ENV{VELMORA_ASSETS})

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
foreach(f bin/velmora share/velmora/assets/languages/Language_English/common.json
          share/velmora/assets/fonts/Inter-Medium.otf share/velmora/assets/images/Application_Sheet@4x.png
          share/applications/velmora.desktop share/icons/hicolor/scalable/apps/velmora.svg)
  if(NOT EXISTS "${prefix}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
if(EXISTS "${prefix}/share/velmora/assets/images/src")
  message(FATAL_ERROR "the sheets' sources were installed")
endif()

# It says where it reads its assets from: the prefix, not the source tree.
execute_process(COMMAND "${prefix}/bin/velmora" --help WORKING_DIRECTORY "${elsewhere}"
                OUTPUT_VARIABLE help RESULT_VARIABLE rc)
string(FIND "${help}" "${prefix}/share/velmora/assets" at)
if(NOT rc EQUAL 0 OR at EQUAL -1)
  message(FATAL_ERROR "the installed program does not read ${prefix}/share/velmora/assets:\n${help}")
endif()

# Its first screen, with the texts of the text table.
file(WRITE "${elsewhere}/first.txt" "wait 1000\nexpect \"Accept\"\ndump\n")
execute_process(COMMAND "${prefix}/bin/velmora" --headless --script first.txt --documents "${elsewhere}/docs"
                WORKING_DIRECTORY "${elsewhere}" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed program did not show its texts (${rc}):\n${out}\n${err}")
endif()
file(REMOVE_RECURSE "${WORK}")
