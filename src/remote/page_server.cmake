# The phone page's server uses Boost.Beast and Boost.Asio from Debian's libboost1.81-dev, in their
# separate-compilation mode: their definitions are compiled once, in third_party/asio.cpp and
# third_party/beast.cpp, and linked by the module and the benchmarks alike. The compiler gets a
# folder that holds only `boost` (a link to the system's), so the Windows build never sees this
# system's other headers; and only the units that use them get it (gigbolt_use_asio_beast), so the
# libraries' weight stays in those files.
find_path(GIGBOLT_BOOST_ROOT boost/beast.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT GIGBOLT_BOOST_ROOT)
  message(FATAL_ERROR "the phone page needs Boost.Beast: apt-get install libboost1.81-dev")
endif()
set(GIGBOLT_BOOST_INCLUDE ${CMAKE_BINARY_DIR}/third_party/boost_only)
file(MAKE_DIRECTORY ${GIGBOLT_BOOST_INCLUDE})
file(CREATE_LINK ${GIGBOLT_BOOST_ROOT}/boost ${GIGBOLT_BOOST_INCLUDE}/boost SYMBOLIC)
# Every unit that includes Asio or Beast is compiled with the same settings as the one that holds their
# definitions. Nothing uses Asio's pipes or Beast's POSIX files, whose definitions would bring in
# another Windows library and a C library call newer than the Linux module's baseline.
set(GIGBOLT_ASIO_BEAST_DEFINITIONS BOOST_ASIO_SEPARATE_COMPILATION BOOST_BEAST_SEPARATE_COMPILATION
                                   BOOST_ASIO_NO_DEPRECATED BOOST_ASIO_DISABLE_PIPE BOOST_BEAST_NO_POSIX_FILE)
function(gigbolt_use_asio_beast)
  set_source_files_properties(${ARGN} PROPERTIES
                              COMPILE_OPTIONS "-isystem;${GIGBOLT_BOOST_INCLUDE}"
                              COMPILE_DEFINITIONS "${GIGBOLT_ASIO_BEAST_DEFINITIONS}")
endfunction()
set(GIGBOLT_ASIO_BEAST_SOURCES ${CMAKE_SOURCE_DIR}/third_party/asio.cpp ${CMAKE_SOURCE_DIR}/third_party/beast.cpp)
add_library(gigbolt_asio_beast STATIC ${GIGBOLT_ASIO_BEAST_SOURCES})
gigbolt_use_asio_beast(${GIGBOLT_ASIO_BEAST_SOURCES})
# The platform library's settings (on Windows the system version and its trimmed headers) are the
# page server's too.
target_link_libraries(gigbolt_asio_beast PRIVATE gigbolt_platform)
target_link_libraries(gigbolt_remote PUBLIC gigbolt_asio_beast)
file(GLOB GIGBOLT_PAGE_SERVER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/remote/page_server*.cpp)
gigbolt_use_asio_beast(${GIGBOLT_PAGE_SERVER_SOURCES})
if(WIN32)
  # Asio's sockets on Windows; the adapter list for the addresses shown on the OPTIONS page.
  target_link_libraries(gigbolt_asio_beast PUBLIC mswsock)
  target_link_libraries(gigbolt_remote PUBLIC iphlpapi)
endif()
