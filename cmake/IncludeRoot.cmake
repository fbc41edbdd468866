# Each library is included as "<folder>/<header>.h" from the top of the source tree, but a
# target that links it sees only its own headers, not the whole tree: its include root in the
# build tree holds one link per header of the library's folder. Subfolders (another target's,
# or tests) are not there, nor are the headers a library keeps to itself. So a layer includes
# only what it links, and a header that is not there to see fails to compile.
#
#   kvelt_include_root(TARGET [PRIVATE_HEADERS HEADER...])
#                                           for the target of the current source folder; its
#                                           own sources still see the private headers
#   kvelt_include_root(TARGET FILE HEADER)  for an interface target of a single header
function(kvelt_include_root target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FILE" "PRIVATE_HEADERS")
  set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
  file(REMOVE_RECURSE ${root})
  get_target_property(type ${target} TYPE)
  if(arg_FILE)
    set(link ${root}/${arg_FILE})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${arg_FILE} ${link} SYMBOLIC)
  else()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    file(MAKE_DIRECTORY ${root}/${folder})
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(header IN LISTS headers)
      if(NOT header IN_LIST arg_PRIVATE_HEADERS)
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${folder}/${header}
             SYMBOLIC)
      endif()
    endforeach()
    if(arg_PRIVATE_HEADERS)
      # The library's own sources search this root after the public one.
      set(own ${PROJECT_BINARY_DIR}/include-roots/${target}.own)
      file(REMOVE_RECURSE ${own})
      get_filename_component(parent ${own}/${folder} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${own}/${folder} SYMBOLIC)
      target_include_directories(${target} PRIVATE ${own})
    endif()
  endif()
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
