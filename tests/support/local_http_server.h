#pragma once
// A real HTTP server on 127.0.0.1 (a free port) for the length of a test, on a
// thread of its own. Routes are added before start(); the handlers run on the
// server's threads, so what they share with the test is atomic or locked.
//
//   test::LocalHttpServer server;
//   server.http().Post("/x", [](const httplib::Request&, httplib::Response& res) { ... });
//   server.start();
//   client.get(server.url("/x"));
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace test {

class LocalHttpServer {
 public:
  LocalHttpServer() {
    // One request a connection: a client's idle connection must not hold up stop().
    server_.set_keep_alive_max_count(1);
    // Counted before routing, so that requests to unknown paths count too.
    server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
      ++requests_;
      return httplib::Server::HandlerResponse::Unhandled;
    });
  }
  ~LocalHttpServer() { stop(); }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  httplib::Server& http() { return server_; }

  void start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("no free port on 127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  void stop() {
    if (!thread_.joinable()) return;
    stopping = true;
    server_.stop();
    thread_.join();
  }

  int port() const { return port_; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Requests received so far, on any path.
  int requests() const { return requests_.load(); }

  // Set when the test ends: handlers that hold a reply open let go.
  std::atomic<bool> stopping{false};

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> requests_{0};
};

}  // namespace test
