#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

// A small HTTP server on 127.0.0.1 for the web request tests: one thread, one connection at a time,
// every request answered with the set status and body and the connection closed. Held, it answers
// nothing until released or until the client goes away. Stops by itself when destroyed.
class LoopbackHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;
        std::string contentType;
        std::string body;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path) const;

    void respond(int status, std::string body);
    void hold(bool on);

    std::vector<Request> requests() const;
    // Requests the client gave up on while they were held.
    int abandoned() const;

private:
    void serve();
    void answer(int connection);

    // The port first: binding the listener sets it.
    int m_port = 0;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    int m_status = 200;
    std::string m_body;
    bool m_hold = false;
    int m_abandoned = 0;
    std::vector<Request> m_requests;
    std::thread m_thread;
};

// Calls `between` and sleeps a millisecond until `done` holds or the timeout passed; whether it held.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               const std::function<void()>& between = {});

// A port on 127.0.0.1 bound and not listening while alive, so that connecting to it is refused.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::string url(const std::string& path) const;

private:
    int m_port = 0;
    int m_socket = -1;
};

} // namespace test
