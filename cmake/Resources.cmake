# Resources (dialog templates, pictures, the manifest) are linked into the
# program and into the test programs that open the same windows, so each
# subsystem compiles its .rc files once into an OBJECT library:
#
#   tarvolin_resources(tarvolin_controls_resources Controls.rc)      # controls/CMakeLists.txt
#   target_link_libraries(tarvolin PRIVATE tarvolin_controls_resources)      # the program
#   target_link_libraries(controls_tests PRIVATE tarvolin_controls_resources) # its tests
#
# Every .rc includes "win/resource.h", the one header for all resource ids
# (each subsystem has its own id range there). File names inside an .rc are
# relative to the .rc's folder. Resources are never in a static library: the
# linker would drop them, as nothing refers to them by symbol.
function(tarvolin_resources name)
  add_library(${name} OBJECT ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()
