#include "platform/net/URLLoader.h"

#include "platform/events/ErrorEvent.h"
#include "platform/net/URLNavigator.h"
#include "runtime/Error.h"

#include <algorithm>
#include <curl/curl.h>
#include <vector>

namespace platform::net {

namespace detail {

// One request on its way: libcurl's handle and what it reads and writes.
struct Transfer {
    URLLoader* owner = nullptr;
    // Set for a loader made through a shared pointer: the platform holds it until the request ends.
    std::shared_ptr<URLLoader> keepAlive;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string response;
    bool tooLarge = false;
    bool finished = false;
    CURLcode result = CURLE_OK;
    // Why the multi handle gave up on every request, when it did.
    std::string failure;
    bool added = false;
    char error[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer();
};

} // namespace detail

namespace {

using detail::Transfer;

// Null when libcurl could not start: then no request can.
CURLM* multi() {
    static CURLM* const handle = []() -> CURLM* {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            return nullptr;
        }
        return curl_multi_init();
    }();
    return handle;
}

// In start order. Never destroyed: requests still open at exit are simply dropped with the process.
std::vector<std::unique_ptr<Transfer>>& transfers() {
    static auto* const list = new std::vector<std::unique_ptr<Transfer>>();
    return *list;
}

void forget(Transfer* transfer) {
    auto& list = transfers();
    auto it =
        std::find_if(list.begin(), list.end(), [transfer](const auto& t) { return t.get() == transfer; });
    if (it != list.end()) {
        std::unique_ptr<Transfer> gone = std::move(*it);
        list.erase(it);
    }
}

std::size_t receive(char* bytes, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (transfer->response.size() + n > URLLoader::maxResponseBytes) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->response.append(bytes, n);
    return n;
}

// GET carries the variables in the query, before any fragment.
std::string addressWithQuery(const std::string& url, const std::string& form) {
    if (form.empty()) {
        return url;
    }
    const std::size_t hash = url.find('#');
    const std::string head = url.substr(0, hash);
    const std::string tail = hash == std::string::npos ? std::string() : url.substr(hash);
    return head + (head.find('?') == std::string::npos ? '?' : '&') + form + tail;
}

// CURLE_OK, or the first refusal: an option libcurl does not take (the protocols' limit included) must
// stop the request, not let it go out without it.
CURLcode configure(Transfer& transfer, const std::string& url, bool post) {
    CURL* easy = transfer.easy;
    CURLcode result = CURLE_OK;
    const auto set = [easy, &result](CURLoption option, auto value) {
        if (result == CURLE_OK) {
            result = curl_easy_setopt(easy, option, value);
        }
    };
    set(CURLOPT_URL, url.c_str());
    // Redirects included, nothing but the web is reached.
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 5L);
    // No signals: the game's thread owns them.
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT_MS, 15000L);
    set(CURLOPT_TIMEOUT_MS, 60000L);
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_ERRORBUFFER, transfer.error);
    set(CURLOPT_WRITEFUNCTION, &receive);
    set(CURLOPT_WRITEDATA, &transfer);
    set(CURLOPT_PRIVATE, &transfer);
    if (post && result == CURLE_OK) {
        // libcurl marks the body form-encoded; a body sent at once needs no "100 Continue".
        transfer.headers = curl_slist_append(nullptr, "Expect:");
        if (!transfer.headers) {
            return CURLE_OUT_OF_MEMORY;
        }
        set(CURLOPT_HTTPHEADER, transfer.headers);
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size()));
        set(CURLOPT_POSTFIELDS, transfer.body.c_str());
    }
    return result;
}

// Moves every request on. When the multi handle fails, no request of it can go on: each ends with why.
void perform() {
    int running = 0;
    const CURLMcode performed = curl_multi_perform(multi(), &running);
    if (performed == CURLM_OK) {
        return;
    }
    for (const auto& transfer : transfers()) {
        if (!transfer->finished) {
            transfer->finished = true;
            transfer->failure = curl_multi_strerror(performed);
        }
    }
}

} // namespace

detail::Transfer::~Transfer() {
    if (easy) {
        if (added) {
            curl_multi_remove_handle(multi(), easy);
        }
        curl_easy_cleanup(easy);
    }
    curl_slist_free_all(headers);
    // Before keepAlive goes, which may destroy the owner.
    if (owner && owner->m_transfer == this) {
        owner->m_transfer = nullptr;
    }
}

URLLoader::~URLLoader() {
    forget(m_transfer);
}

std::shared_ptr<URLLoader> URLLoader::create(const URLRequest& request) {
    auto loader = std::make_shared<URLLoader>();
    loader->load(request);
    return loader;
}

void URLLoader::load(const URLRequest& request) {
    const bool post = request.method == URLRequest::POST;
    const std::string form = request.data ? request.data->toString() : std::string();
    const std::string url = post ? request.url : addressWithQuery(request.url, form);
    if (!URLNavigator::isAllowed(url)) {
        throw runtime::TextError("URLLoader: refused '" + URLNavigator::printable(url) +
                                 "': only http and https addresses are sent");
    }
    // Closing drops the platform's hold; this keeps the loader alive until load returns.
    const std::shared_ptr<URLLoader> self = weak_from_this().lock();
    close();
    m_url = url;
    m_data.clear();
    m_status = 0;

    const auto refused = [&url](const std::string& why) {
        return runtime::TextError("URLLoader: cannot start a request to '" + URLNavigator::printable(url) +
                                  "': " + why);
    };
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = multi() ? curl_easy_init() : nullptr;
    if (!transfer->easy) {
        throw refused("the web library did not start");
    }
    transfer->body = post ? form : std::string();
    if (const CURLcode configured = configure(*transfer, url, post); configured != CURLE_OK) {
        throw refused(curl_easy_strerror(configured));
    }
    if (const CURLMcode added = curl_multi_add_handle(multi(), transfer->easy); added != CURLM_OK) {
        throw refused(curl_multi_strerror(added));
    }
    transfer->added = true;
    transfer->owner = this;
    transfer->keepAlive = self;
    m_transfer = transfer.get();
    transfers().push_back(std::move(transfer));
    // Starts connecting now; the answer, or the failure, is read in the frame loop.
    perform();
}

void URLLoader::close() {
    if (!m_transfer) {
        return;
    }
    const std::shared_ptr<URLLoader> self = weak_from_this().lock();
    forget(m_transfer);
}

std::size_t URLLoader::openCount() {
    return transfers().size();
}

void URLLoader::deliverFinished() {
    auto& list = transfers();
    if (list.empty()) {
        return;
    }
    perform();
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi(), &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        void* user = nullptr;
        if (curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user) != CURLE_OK || !user) {
            continue;
        }
        auto* transfer = static_cast<Transfer*>(user);
        transfer->finished = true;
        transfer->result = message->data.result;
    }
    // Each one leaves the list before its listeners hear of it, so that they may start or close any loader.
    for (;;) {
        auto it = std::find_if(list.begin(), list.end(), [](const auto& t) { return t->finished; });
        if (it == list.end()) {
            return;
        }
        std::unique_ptr<Transfer> done = std::move(*it);
        list.erase(it);
        URLLoader* loader = done->owner;
        const std::shared_ptr<URLLoader> hold = done->keepAlive;
        long status = 0;
        if (curl_easy_getinfo(done->easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) {
            status = 0;
        }
        std::string problem;
        if (!done->failure.empty()) {
            problem = done->failure;
        } else if (done->tooLarge) {
            problem = "the response is larger than " + std::to_string(maxResponseBytes) + " bytes";
        } else if (done->result != CURLE_OK) {
            problem = done->error[0] ? done->error : curl_easy_strerror(done->result);
        } else if (status >= 400) {
            problem = "HTTP status " + std::to_string(status);
        }
        loader->m_data = std::move(done->response);
        loader->m_status = status;
        done.reset();
        if (problem.empty()) {
            events::Event complete(events::Event::COMPLETE);
            loader->dispatchEvent(complete);
        } else {
            events::ErrorEvent failed(IO_ERROR, false, false,
                                      "URLLoader: " + URLNavigator::printable(loader->m_url) + ": " +
                                          problem);
            loader->dispatchEvent(failed);
        }
    }
}

} // namespace platform::net
