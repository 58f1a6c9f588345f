# The phone page's server uses Boost.Beast and Boost.Asio, header-only, from Debian's
# libboost1.81-dev. The compiler gets a folder that holds only `boost` (a link to the system's), so
# the Windows build never sees this system's other headers; and only page_server.cpp gets it, so
# the library's weight stays in that one file.
find_path(GIGBOLT_BOOST_ROOT boost/beast.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT GIGBOLT_BOOST_ROOT)
  message(FATAL_ERROR "the phone page needs Boost.Beast: apt-get install libboost1.81-dev")
endif()
set(GIGBOLT_BOOST_INCLUDE ${CMAKE_BINARY_DIR}/third_party/boost_only)
file(MAKE_DIRECTORY ${GIGBOLT_BOOST_INCLUDE})
file(CREATE_LINK ${GIGBOLT_BOOST_ROOT}/boost ${GIGBOLT_BOOST_INCLUDE}/boost SYMBOLIC)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/remote/page_server.cpp PROPERTIES
                            COMPILE_OPTIONS "-isystem;${GIGBOLT_BOOST_INCLUDE}"
                            COMPILE_DEFINITIONS "BOOST_ASIO_NO_DEPRECATED")
if(WIN32)
  # Asio's sockets on Windows; the adapter list for the addresses shown on the OPTIONS page.
  target_link_libraries(gigbolt_remote PUBLIC mswsock iphlpapi)
endif()
