# Every file of one category of the shared corpus on both targets: `xqv info`,
# `xqv tree --json --data`, `xqv images --json`, `xqv fonts --json`, `xqv
# outline --json`, `xqv attachments --json` and `xqv text --json`, without a
# password and with each password the manifest gives. Prints "no corpus at"
# and stops when the corpus is absent.
#   cmake -DPPC_XQV= -DEMULATOR= -DI686_XQV= -DCORPUS= -DCATEGORY= -DWORK= -P CompareCorpus.cmake
include(${CMAKE_CURRENT_LIST_DIR}/CompareTargets.cmake)
if(NOT EXISTS "${CORPUS}/MANIFEST.tsv")
  message(STATUS "no corpus at ${CORPUS}")
  return()
endif()
require_i686_xqv()
# One list element a line: a ';' in a note would split it and a bracket keep
# lines together, so they go first; no file name or password holds one.
file(READ "${CORPUS}/MANIFEST.tsv" text)
string(REGEX REPLACE "[][;]" "," text "${text}")
string(REGEX REPLACE "\n$" "" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
list(POP_FRONT lines)  # the header
set(count 0)
foreach(line IN LISTS lines)
  # file, source repository, source path, category, user password, owner password, note
  string(REPLACE "\t" ";" fields "${line}")
  list(LENGTH fields n)
  if(n LESS 6)
    message(FATAL_ERROR "MANIFEST.tsv: cannot read the line '${line}'")
  endif()
  list(GET fields 0 file)
  list(GET fields 3 category)
  list(GET fields 4 user)
  list(GET fields 5 owner)
  if(NOT category STREQUAL CATEGORY)
    continue()
  endif()
  set(runs "info|FILE" "tree|FILE|--json|--data" "images|FILE|--json" "fonts|FILE|--json" "outline|FILE|--json"
    "attachments|FILE|--json" "text|FILE|--json")
  foreach(password IN ITEMS "${user}" "${owner}")
    if(NOT password STREQUAL "" AND NOT password MATCHES "[|;]")
      list(APPEND runs "info|FILE|--password|${password}" "tree|FILE|--json|--data|--password|${password}")
    endif()
  endforeach()
  compare_targets("${CORPUS}/${file}" "${WORK}" ${runs})
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "the corpus has no file of the category ${CATEGORY}")
endif()
message(STATUS "${count} files of ${CATEGORY} compared")
