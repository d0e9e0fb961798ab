# The help file, compiled with chmcmd from the user guide in docs/help/ and put beside the program (the top of
# the build folder). The guide's page becomes the topic the program opens, its headings the viewer's contents;
# tests/help checks the result.
find_program(WLAN_CHMCMD chmcmd)
set(WLAN_HELP_FILE ${CMAKE_BINARY_DIR}/OSTRELR58TMonitor.chm)
set(WLAN_HELP_TOPIC "Ostrel USB Wireless Card Manager.htm")
if(WLAN_CHMCMD)
  file(GLOB_RECURSE WLAN_HELP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/help/*)
  set(staging ${CMAKE_BINARY_DIR}/help)
  add_custom_command(OUTPUT ${WLAN_HELP_FILE}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${staging}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/docs/help ${staging}
    COMMAND ${CMAKE_COMMAND} -E rename ${staging}/user-guide.htm "${staging}/${WLAN_HELP_TOPIC}"
    COMMAND python3 ${PROJECT_SOURCE_DIR}/tools/help/contents.py "${staging}/${WLAN_HELP_TOPIC}" "${WLAN_HELP_TOPIC}"
            ${staging}/WlanUtility.hhc
    COMMAND ${CMAKE_COMMAND} -E chdir ${staging} ${WLAN_CHMCMD} --verbosity 1 WlanUtility.hhp
    COMMAND ${CMAKE_COMMAND} -E copy ${staging}/OSTRELR58TMonitor.chm ${WLAN_HELP_FILE}
    DEPENDS ${WLAN_HELP_SOURCES} ${PROJECT_SOURCE_DIR}/tools/help/contents.py
    COMMENT "Compiling the help file"
    VERBATIM)
  add_custom_target(wlan_help ALL DEPENDS ${WLAN_HELP_FILE})
else()
  message(STATUS "chmcmd not found: no help file (scripts/setup installs fp-utils)")
endif()

if(NOT WIN32)
  add_executable(wlanutil-help-topics tools/help/main.cpp)
  target_link_libraries(wlanutil-help-topics PRIVATE wlancore)
  if(WLAN_TESTS)
    # Without chmcmd there is no file and the test fails, saying so.
    add_test(NAME help.contents
             COMMAND python3 ${PROJECT_SOURCE_DIR}/tests/help/check_help.py ${WLAN_HELP_FILE}
                     $<TARGET_FILE:wlanutil-help-topics>)
    set_tests_properties(help.contents PROPERTIES LABELS help TIMEOUT 120)
  endif()
endif()
