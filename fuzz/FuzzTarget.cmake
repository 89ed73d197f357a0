# The libFuzzer targets, each one program with libFuzzer's main. The PDF
# target: the plugin, the host, the sibling plugin and the real platform, all
# compiled with -fsanitize=fuzzer-no-link plus ASan and UBSan by fuzz/run's flags.
add_executable(xqv_fuzz_pdf
  ${CMAKE_SOURCE_DIR}/fuzz/PdfFuzzer.cpp
  ${CMAKE_SOURCE_DIR}/fuzz/DocumentExercise.cpp
  ${CMAKE_SOURCE_DIR}/fuzz/FuzzHost.cpp)
set_target_properties(xqv_fuzz_pdf PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
target_include_directories(xqv_fuzz_pdf PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/platform/host
  ${CMAKE_SOURCE_DIR}/platform/siblings)
target_link_libraries(xqv_fuzz_pdf PRIVATE
  xqv_plugin_objects xqv_siblings_objects xqv_host xqv_quartz xqv_quickdraw xqv_carbon xqv_corefoundation)
target_link_options(xqv_fuzz_pdf PRIVATE -fsanitize=fuzzer)
# The seeds include the fixture PDFs.
add_dependencies(xqv_fuzz_pdf fixtures)

# The interpreter's target: programs parsed and run against the plugins, a
# fixture PDF as their argument.
add_executable(xqv_fuzz_basic ${CMAKE_SOURCE_DIR}/fuzz/BasicFuzzer.cpp ${CMAKE_SOURCE_DIR}/fuzz/ProgramRun.cpp
  ${CMAKE_SOURCE_DIR}/fuzz/FuzzHost.cpp)
set_target_properties(xqv_fuzz_basic PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
target_include_directories(xqv_fuzz_basic PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/platform/host
  ${CMAKE_SOURCE_DIR}/platform/siblings)
target_compile_definitions(xqv_fuzz_basic PRIVATE XQV_FUZZ_FIXTURE="${CMAKE_BINARY_DIR}/fixtures/basic.pdf")
target_link_libraries(xqv_fuzz_basic PRIVATE
  xqv_basic xqv_plugin_objects xqv_siblings_objects xqv_host xqv_quartz xqv_quickdraw xqv_carbon xqv_corefoundation)
target_link_options(xqv_fuzz_basic PRIVATE -fsanitize=fuzzer)
add_dependencies(xqv_fuzz_basic fixtures)

# The content target: xqv images' reading of content and its image writer, on
# pages made of the input (ContentDocument.h). xqv's own sources are compiled
# in, as the program has them; the plugins and the platform are linked as for
# the PDF target.
add_executable(xqv_fuzz_content
  ${CMAKE_SOURCE_DIR}/fuzz/ContentFuzzer.cpp
  ${CMAKE_SOURCE_DIR}/fuzz/ContentDocument.cpp
  ${CMAKE_SOURCE_DIR}/fuzz/ScratchFolder.cpp
  ${CMAKE_SOURCE_DIR}/fuzz/FuzzHost.cpp)
foreach(source ImageFiles ImageList ContentInterpreter PageDrawing ContentOperand ImageSamples InlineFilters OutputFile
        PdfCalls TextForms PixelsPng ObjectTree ContainerEntries TreePlacement
        document/Document document/ColourSpace document/ColourSpaces document/StreamFilter)
  target_sources(xqv_fuzz_content PRIVATE ${CMAKE_SOURCE_DIR}/tools/xqv/${source}.cpp)
endforeach()
set_target_properties(xqv_fuzz_content PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
target_include_directories(xqv_fuzz_content PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tools/xqv
  ${CMAKE_SOURCE_DIR}/platform/host ${CMAKE_SOURCE_DIR}/platform/siblings)
target_link_libraries(xqv_fuzz_content PRIVATE
  xqv_plugin_objects xqv_siblings_objects xqv_host xqv_quartz xqv_quickdraw xqv_carbon xqv_corefoundation
  xqv_address_table xqv_ccitt PkgConfig::ZLIB)
target_link_options(xqv_fuzz_content PRIVATE -fsanitize=fuzzer)

# The files target: programs that write and read files, only in a scratch
# folder of the fuzzer's own (FilesFuzzer.cpp says why they cannot reach others).
add_executable(xqv_fuzz_files ${CMAKE_SOURCE_DIR}/fuzz/FilesFuzzer.cpp ${CMAKE_SOURCE_DIR}/fuzz/ProgramRun.cpp
  ${CMAKE_SOURCE_DIR}/fuzz/ScratchFolder.cpp ${CMAKE_SOURCE_DIR}/fuzz/FuzzHost.cpp)
set_target_properties(xqv_fuzz_files PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
target_include_directories(xqv_fuzz_files PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/platform/host
  ${CMAKE_SOURCE_DIR}/platform/siblings)
target_link_libraries(xqv_fuzz_files PRIVATE
  xqv_basic xqv_plugin_objects xqv_siblings_objects xqv_host xqv_quartz xqv_quickdraw xqv_carbon xqv_corefoundation)
target_link_options(xqv_fuzz_files PRIVATE -fsanitize=fuzzer)
