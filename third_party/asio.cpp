// Asio compiled once: every other unit that uses it sees only its declarations
// (BOOST_ASIO_SEPARATE_COMPILATION, set where this library is defined) and links the definitions from
// here. Beast's are beside it, in beast.cpp, so that neither unit takes long.
#include <boost/asio/impl/src.hpp>
