/*
 * Opens WebSocket pages to a server on this machine and times how long a command sent from page 0
 * takes to show in a message. The pages are split over two I/O contexts: page 0's runs only inside
 * TimeCommand, on the caller's thread, while the others' runs on the drainer thread, so their
 * messages do not wait for the caller. The constructor connects every page before it starts that
 * thread, and the destructor stops and joins it before the sockets go.
 */
#include "bench/loopback_pages.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Page = websocket::stream<tcp::socket>;
using Clock = std::chrono::steady_clock;
// Every read goes through one handler type, so the library's read is made once for this file.
using ReadDone = std::function<void(beast::error_code, std::size_t)>;

struct LoopbackPages::Impl {
  asio::io_context probeIo;
  std::unique_ptr<Page> probe;
  beast::flat_buffer probeInput;
  asio::io_context drainIo;
  std::vector<std::unique_ptr<Page>> others;
  std::vector<beast::flat_buffer> inputs;
  std::thread drainer;
  bool connected = false;

  // Page `number`'s WebSocket with its welcome read; null when it could not be opened. Each page
  // connects from an address of its own, 127.0.0.2, 127.0.0.3 ..., as phones on a network do: the
  // module bounds connections per address.
  static std::unique_ptr<Page> Open(asio::io_context& io, std::uint16_t port, int number) {
    auto page = std::make_unique<Page>(io);
    beast::error_code ec;
    tcp::socket& socket = page->next_layer();
    socket.open(tcp::v4(), ec);
    const asio::ip::address_v4 own(0x7F000002u + static_cast<unsigned>(number % 250));
    if (!ec) socket.bind(tcp::endpoint(own, 0), ec);
    if (!ec) socket.connect(tcp::endpoint(asio::ip::address_v4::loopback(), port), ec);
    if (!ec) page->next_layer().set_option(tcp::no_delay(true), ec);
    const std::string host = "127.0.0.1:" + std::to_string(port);
    if (!ec) page->handshake(host, "/ws", ec);
    beast::flat_buffer welcome;
    if (!ec) page->read(welcome, ec);
    return ec ? nullptr : std::move(page);
  }

  // Each finished read empties the page's buffer and starts the next, so one read is pending per
  // page until an error ends the chain.
  void Drain(std::size_t i) {
    others[i]->async_read(inputs[i], ReadDone([this, i](beast::error_code ec, std::size_t) {
                            if (ec) return;
                            inputs[i].consume(inputs[i].size());
                            Drain(i);
                          }));
  }
};

LoopbackPages::LoopbackPages(std::uint16_t port, int count) : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  d.connected = port != 0 && count > 0;
  if (d.connected) {
    d.probe = Impl::Open(d.probeIo, port, 0);
    d.connected = d.probe != nullptr;
  }
  for (int i = 1; i < count && d.connected; ++i) {
    d.others.push_back(Impl::Open(d.drainIo, port, i));
    d.connected = d.others.back() != nullptr;
  }
  if (!d.connected) return;
  // Sized once, before the first read: pending reads keep references to these buffers, and growing
  // the vector would move them.
  d.inputs.resize(d.others.size());
  // The reads are queued before the thread starts, because run() returns at once when its context
  // has no work.
  for (std::size_t i = 0; i < d.others.size(); ++i) d.Drain(i);
  d.drainer = std::thread([&d] { d.drainIo.run(); });
}

LoopbackPages::~LoopbackPages() {
  impl_->drainIo.stop();
  if (impl_->drainer.joinable()) impl_->drainer.join();
}

bool LoopbackPages::Connected() const { return impl_->connected; }

int LoopbackPages::Count() const {
  return static_cast<int>(impl_->others.size()) + (impl_->probe != nullptr ? 1 : 0);
}

double LoopbackPages::TimeCommand(const std::string& command, const std::string& expected, int timeoutMs) {
  Impl& d = *impl_;
  if (!d.connected) return -1.0;
  const Clock::time_point sent = Clock::now();
  const Clock::time_point deadline = sent + std::chrono::milliseconds(timeoutMs);
  beast::error_code ec;
  d.probe->text(true);
  d.probe->write(asio::buffer(command), ec);
  if (ec) return -1.0;
  // The messages already on their way were built before the command: the option they show is the old one.
  for (;;) {
    bool done = false;
    bool failed = false;
    d.probeInput.consume(d.probeInput.size());
    d.probe->async_read(d.probeInput, ReadDone([&](beast::error_code readError, std::size_t) {
                          done = true;
                          failed = static_cast<bool>(readError);
                        }));
    // The previous round left the context stopped for want of work, and it would not run again
    // without this.
    d.probeIo.restart();
    d.probeIo.run_until(deadline);
    if (!done) {
      // The pending read refers to `done` and `failed`, so it is cancelled and its handler run
      // before they go out of scope.
      beast::get_lowest_layer(*d.probe).cancel();
      d.probeIo.restart();
      d.probeIo.run();
      return -1.0;
    }
    if (failed) return -1.0;
    if (beast::buffers_to_string(d.probeInput.data()).find(expected) != std::string::npos)
      return std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
  }
}
