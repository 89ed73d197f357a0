# The cache folder where scripts/build-ppc-deps and scripts/build-i686-qpdf
# put the libraries they build from the Debian sources pinned in
# cmake/powerpc-deps.txt, and the versions pinned there, read as
# scripts/ppc-deps-common reads them.

# This folder, and the project's, whichever project includes this file.
set(xqv_cmake_dir ${CMAKE_CURRENT_LIST_DIR})
get_filename_component(xqv_project_dir ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(xqv_dependency_cache "$ENV{XDG_CACHE_HOME}/xqv-pdf")
else()
  set(xqv_dependency_cache "$ENV{HOME}/.cache/xqv-pdf")
endif()

# xqv_pinned_versions(tag_var [package version_var]...): the folder tag of
# every pinned package ("zlib-1.2.13.dfsg-1_..."), and the version of each
# package named, without its epoch.
function(xqv_pinned_versions tag_var)
  file(STRINGS ${xqv_cmake_dir}/powerpc-deps.txt lines REGEX "^[^#]")
  set(tag "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([^ ]+) +([^ ]+)$" matched "${line}")
    if(NOT matched)
      message(FATAL_ERROR "cmake/powerpc-deps.txt: cannot read the line '${line}'")
    endif()
    set(name "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "^[0-9]+:" "" version "${CMAKE_MATCH_2}")
    if(tag)
      string(APPEND tag "_")
    endif()
    string(APPEND tag "${name}-${version}")
    set(version_of_${name} "${version}")
  endforeach()
  set(${tag_var} "${tag}" PARENT_SCOPE)
  set(wanted ${ARGN})
  while(wanted)
    list(POP_FRONT wanted package out)
    if(NOT DEFINED version_of_${package})
      message(FATAL_ERROR "cmake/powerpc-deps.txt pins no ${package}")
    endif()
    set(${out} "${version_of_${package}}" PARENT_SCOPE)
  endwhile()
endfunction()
