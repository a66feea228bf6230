# dblibConfig.cmake: the CMake package of dblib, the read-only VESPRA database library.
#   find_package(dblib 1.0 REQUIRED)
#   target_link_libraries(prog PRIVATE dblib::dblib)          # the static library
#   target_link_libraries(prog PRIVATE dblib::dblib_shared)   # the shared library
# Both carry the include directory; the static one also the C++ run-time for programs in C.
include(${CMAKE_CURRENT_LIST_DIR}/dblibTargets.cmake)
