/*
 * Serves canned HTTP answers to tests from one background thread, one connection at a time, and
 * records each complete request. The test thread sets the answer, holds it back or reads the
 * records while the server runs, so that shared state is guarded by `m_mutex`. A held request
 * waits until it is let go, the client leaves or the server stops. A polling wait and a port that
 * refuses connections complete the set.
 */
#include "LoopbackHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace test {

namespace {

// A socket bound to 127.0.0.1 on a free port; its port through the second argument.
int bindLoopback(int& port) {
    // The caller owns the returned descriptor; on a failure after this point it is closed before
    // the throw.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::runtime_error("loopback server: no socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, which `getsockname` reads back after the bind.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

bool readable(int fd, int ms) {
    pollfd entry{fd, POLLIN, 0};
    // A closed or failed connection also counts as readable, so the `recv` that follows has to
    // tell; a timeout gives false.
    return ::poll(&entry, 1, ms) > 0;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// `name` has to be in lower case. The search includes the line break before it, so it cannot match
// inside another header's name, and the 3 skipped characters are that break and the colon. The
// value is cut from `head` itself and keeps its case; a missing header gives an empty text.
std::string header(const std::string& head, const std::string& name) {
    const std::string lowered = lower(head);
    const std::size_t at = lowered.find("\r\n" + name + ":");
    if (at == std::string::npos) {
        return {};
    }
    std::size_t from = at + 3 + name.size();
    while (from < head.size() && head[from] == ' ') {
        ++from;
    }
    return head.substr(from, head.find("\r\n", from) - from);
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer() : m_listener(bindLoopback(m_port)) {
    // The destructor doesn't run when a constructor throws, so the listener is closed by hand
    // here. The thread starts only once the socket listens.
    if (::listen(m_listener, 8) != 0) {
        ::close(m_listener);
        throw std::runtime_error("loopback server: cannot listen");
    }
    m_thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The thread sees the flag at its next short poll; the listener is closed after the join, so
    // it is never polled once closed.
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

// The answer is built after any hold, so this also changes what a request already held will get.
void LoopbackHttpServer::respond(int status, std::string body) {
    std::lock_guard lock(m_mutex);
    m_status = status;
    m_body = std::move(body);
}

void LoopbackHttpServer::hold(bool on) {
    std::lock_guard lock(m_mutex);
    m_hold = on;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
    // The copy is made under the lock, so the caller can read it while the thread adds more.
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int LoopbackHttpServer::abandoned() const {
    std::lock_guard lock(m_mutex);
    return m_abandoned;
}

void LoopbackHttpServer::serve() {
    while (!m_stop) {
        // The short wait lets the loop notice `m_stop` even when no client comes.
        if (!readable(m_listener, 20)) {
            continue;
        }
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            answer(connection);
            ::close(connection);
        }
    }
}

void LoopbackHttpServer::answer(int connection) {
    // A request must arrive whole within two seconds and 64 KiB.
    std::string text;
    std::size_t headEnd = std::string::npos;
    std::size_t wanted = 0;
    // `waited` grows only when a poll finds nothing, so bytes that arrive do not use it up.
    for (int waited = 0; !m_stop && waited < 2000 && text.size() < (64u << 10);) {
        if (headEnd == std::string::npos && (headEnd = text.find("\r\n\r\n")) != std::string::npos) {
            const std::string length = header(text.substr(0, headEnd + 2), "content-length");
            // With the blank line found at 100 and a length of 20, the whole request is 100 + 4 +
            // 20 = 124 bytes; without a length there is no body.
            wanted = headEnd + 4 + (length.empty() ? 0 : std::stoul(length));
        }
        if (headEnd != std::string::npos && text.size() >= wanted) {
            break;
        }
        if (!readable(connection, 10)) {
            waited += 10;
            continue;
        }
        char chunk[4096];
        const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
        // The client closed or the read failed: nothing is recorded or answered.
        if (n <= 0) {
            return;
        }
        text.append(chunk, static_cast<std::size_t>(n));
    }
    if (headEnd == std::string::npos || text.size() < wanted) {
        return;
    }
    Request request;
    const std::string line = text.substr(0, text.find("\r\n"));
    request.method = line.substr(0, line.find(' '));
    // Takes what stands between the first and last space: in `GET /a HTTP/1.1` they are at 3 and
    // 6, so 6 - 3 - 1 = 2 characters, `/a`.
    request.target = line.substr(line.find(' ') + 1, line.rfind(' ') - line.find(' ') - 1);
    request.contentType = header(text.substr(0, headEnd + 2), "content-type");
    request.body = text.substr(headEnd + 4, wanted - headEnd - 4);
    {
        std::lock_guard lock(m_mutex);
        // Recorded before the hold, so a test can see the request while its answer is still held
        // back.
        m_requests.push_back(request);
    }
    for (;;) {
        {
            // Locked only for the check, so `hold` and `respond` can get in while the loop waits.
            std::lock_guard lock(m_mutex);
            if (!m_hold || m_stop) {
                break;
            }
        }
        char probe;
        // `MSG_PEEK` leaves any byte unread; a result of 0 or less means that the client has gone.
        if (readable(connection, 10) && ::recv(connection, &probe, 1, MSG_PEEK) <= 0) {
            std::lock_guard lock(m_mutex);
            ++m_abandoned;
            return;
        }
    }
    std::string response;
    {
        std::lock_guard lock(m_mutex);
        response = "HTTP/1.1 " + std::to_string(m_status) +
                   " Answer\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(m_body.size()) +
                   "\r\nConnection: close\r\n\r\n" + m_body;
    }
    for (std::size_t sent = 0; sent < response.size();) {
        // `send` may take only part of the text, so the loop goes on from there. `MSG_NOSIGNAL`
        // turns a closed connection into an error instead of a signal that would end the process.
        const ssize_t n = ::send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout,
               const std::function<void()>& between) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Asked before the time is checked, so a condition that already holds succeeds even with a
    // timeout of zero.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        if (between) {
            between();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Bound but never listening, so connections are refused while the port stays taken.
RefusingPort::RefusingPort() : m_socket(bindLoopback(m_port)) {}

RefusingPort::~RefusingPort() {
    ::close(m_socket);
}

std::string RefusingPort::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

} // namespace test
