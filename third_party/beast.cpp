// Beast compiled once: every other unit that uses it sees only its declarations
// (BOOST_BEAST_SEPARATE_COMPILATION, set where this library is defined) and links the definitions from
// here; Asio's are in asio.cpp.
#include <boost/beast/src.hpp>
