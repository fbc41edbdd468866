# Each library is included as "<folder>/<header>.h" from the top of the source tree, but a
# target that links it sees only its folder, not the whole tree: its include root in the build
# tree holds one link, to the library's own folder. So a layer includes only what it links, and
# a header that is not there to see fails to compile.
#
#   kvelt_include_root(TARGET)   for the target of the current source folder
#   kvelt_include_root(TARGET FILE HEADER)   for an interface target of a single header
function(kvelt_include_root target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FILE" "")
  set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
  if(arg_FILE)
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${arg_FILE})
    set(link ${root}/${arg_FILE})
  else()
    set(source ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(link ${root}/${folder})
  endif()
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${source} ${link} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
