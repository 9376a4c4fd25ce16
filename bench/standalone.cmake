# Included by a bench folder's CMakeLists.txt right after its project(): the
# bench folders are configured on their own (their run.sh does), and this
# builds the project's libraries beside them, without the tests, and with
# the window only when KELVASH_BENCH_GUI is ON before the include.
if(NOT DEFINED KELVASH_BENCH_GUI)
  set(KELVASH_BENCH_GUI OFF)
endif()
set(KELVASH_BUILD_GUI ${KELVASH_BENCH_GUI} CACHE BOOL "" FORCE)
set(KELVASH_BUILD_TESTS OFF CACHE BOOL "" FORCE)
# Qt's imported targets belong to the folder that finds Qt: found here, the
# bench's own programs can link the window's library too.
if(KELVASH_BENCH_GUI)
  find_package(Qt6 6.2 COMPONENTS Widgets Gui Core REQUIRED)
endif()
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/.. kelvash)
