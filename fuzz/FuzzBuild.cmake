# Read by fuzz/run as the xqv-pdf project's include file: once the project's
# own CMakeLists.txt has defined every target, FuzzTarget.cmake adds the fuzz
# target beside them. Ordinary builds never read either file.
# (A deferred call reads its variables when it runs, hence the copy.)
set(XQV_FUZZ_DIR "${CMAKE_CURRENT_LIST_DIR}")
cmake_language(DEFER CALL include "${XQV_FUZZ_DIR}/FuzzTarget.cmake")
