# One fixture on both targets: the PowerPC generator's file holds the same
# bytes as the i686 generator's (REFERENCE_PDF), and xqv prints the same on it.
#   cmake -DPPC_XQV= -DEMULATOR= -DI686_XQV= -DPDF= -DREFERENCE_PDF= -DWORK= -DRUNS= -P CompareFixture.cmake
include(${CMAKE_CURRENT_LIST_DIR}/CompareTargets.cmake)
require_i686_xqv()
if(NOT EXISTS "${REFERENCE_PDF}")
  message(FATAL_ERROR "no ${REFERENCE_PDF}: build the i686 target's fixtures first")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${PDF}" "${REFERENCE_PDF}" RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "the PowerPC generator wrote ${PDF} unlike the i686 one (${REFERENCE_PDF})")
endif()
compare_targets("${PDF}" "${WORK}" ${RUNS})
