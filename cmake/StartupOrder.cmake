# The window's start-up code laid out together. The kernel maps a program's pages in blocks
# around each one it touches, so the few functions that run from the first instruction to the
# first paint and out again, spread over the whole program, would bring in nearly all of its
# code. In an optimized build every function and datum has a section of its own; lld puts the
# functions that cmake/startup-order.txt names (written by scripts/startup-order) first, in one
# run: the start-up's, then those that a result and the trace run besides, which would otherwise
# bring in most of the rest. A name the program no longer has is passed over.
# cmake/StartupLayout.ld puts the routines every start-up runs next to them, and the resources'
# data after the read-only data that the start-up reads.
#
#   kvelt_startup_order(TARGET)   TARGET is linked so, in an optimized build
set(KVELT_STARTUP_ORDER ${PROJECT_SOURCE_DIR}/cmake/startup-order.txt)
set(KVELT_STARTUP_LAYOUT ${PROJECT_SOURCE_DIR}/cmake/StartupLayout.ld)
# (The sections: the top CMakeLists.txt, for every target.)
set(kvelt_optimized $<NOT:$<CONFIG:Debug>>)

function(kvelt_startup_order target)
  if(KVELT_SANITIZE OR KVELT_FUZZ)
    return()
  endif()
  target_link_options(${target} PRIVATE
    $<${kvelt_optimized}:-fuse-ld=lld>
    $<${kvelt_optimized}:LINKER:--symbol-ordering-file=${KVELT_STARTUP_ORDER}>
    $<${kvelt_optimized}:LINKER:--no-warn-symbol-ordering>
    $<${kvelt_optimized}:LINKER:-T,${KVELT_STARTUP_LAYOUT}>)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${KVELT_STARTUP_ORDER}
                                                             ${KVELT_STARTUP_LAYOUT})
endfunction()
