// Asio and Beast compiled once: every other unit that uses them sees only their declarations
// (BOOST_ASIO_SEPARATE_COMPILATION and BOOST_BEAST_SEPARATE_COMPILATION, set where this library is
// defined) and links the definitions from here.
#include <boost/asio/impl/src.hpp>
#include <boost/beast/src.hpp>
