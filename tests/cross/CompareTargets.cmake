# compare_targets(PDF WORK RUNS...): runs the PowerPC xqv (under its emulator)
# and the i686 xqv on PDF with each run's arguments (FILE stands for the PDF,
# '|' separates the arguments) and reports, with SEND_ERROR, every run whose
# standard output, standard error or exit code differ, and every run that
# succeeds and prints nothing. PPC_XQV, EMULATOR and I686_XQV name the programs.
cmake_minimum_required(VERSION 3.20)

function(require_i686_xqv)
  if(NOT EXISTS "${I686_XQV}")
    message(FATAL_ERROR "no i686 xqv at ${I686_XQV}: build the i686 target first "
      "(scripts/test does), or point XQV_I686_BUILD at an i686 build")
  endif()
endfunction()

function(compare_targets pdf work)
  file(MAKE_DIRECTORY "${work}")
  foreach(run IN LISTS ARGN)
    string(REPLACE "|" ";" args "${run}")
    list(TRANSFORM args REPLACE "^FILE$" "${pdf}")
    foreach(target ppc i686)
      if(target STREQUAL "ppc")
        set(command ${EMULATOR} ${PPC_XQV} ${args})
      else()
        set(command ${I686_XQV} ${args})
      endif()
      execute_process(COMMAND ${command}
        OUTPUT_FILE "${work}/${target}.out" ERROR_FILE "${work}/${target}.err"
        RESULT_VARIABLE code_${target} TIMEOUT 600)
    endforeach()
    string(REPLACE ";" " " shown "${args}")
    if(NOT code_ppc STREQUAL code_i686)
      message(SEND_ERROR "xqv ${shown}: PowerPC exits ${code_ppc}, i686 ${code_i686}")
    endif()
    foreach(stream out err)
      execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${work}/ppc.${stream}" "${work}/i686.${stream}"
        RESULT_VARIABLE differ)
      if(differ)
        file(READ "${work}/ppc.${stream}" ppc_text LIMIT 2000)
        file(READ "${work}/i686.${stream}" i686_text LIMIT 2000)
        message(SEND_ERROR "xqv ${shown}: standard ${stream}put differs\n"
          "-- PowerPC (first 2000 bytes):\n${ppc_text}\n-- i686:\n${i686_text}")
      endif()
    endforeach()
    if(code_ppc STREQUAL "0")
      file(SIZE "${work}/ppc.out" size)
      if(size EQUAL 0)
        message(SEND_ERROR "xqv ${shown}: succeeded on both targets and printed nothing")
      endif()
    endif()
  endforeach()
endfunction()
