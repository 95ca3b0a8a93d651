// In C, not C++: the stand-in keeps libcurl's signature, whose last named parameter is an enum. C++ counts
// va_start after an enum as undefined (clang warns); in C the enum is its integer type, which is fine.
#define _GNU_SOURCE

#include "CurlOptionStandIn.h"

#include <dlfcn.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdbool.h>
#include <string.h>

typedef CURLcode (*Setter)(CURL*, CURLoption, ...);

static bool refusing = false;
static CURLoption refused;
static Setter real;
static pthread_once_t realFound = PTHREAD_ONCE_INIT;

void refuseCurlOption(CURLoption option) {
    refused = option;
    refusing = true;
}

void acceptEveryCurlOption(void) {
    refusing = false;
}

static void findReal(void) {
    // Through memcpy: ISO C has no cast from an object pointer to a function pointer.
    void* symbol = dlsym(RTLD_NEXT, "curl_easy_setopt");
    memcpy(&real, &symbol, sizeof real);
}

// Stands in front of libcurl's: passes every option through but the one refused. Each option's value is
// one word (a long, a pointer or a curl_off_t), passed alike on the platforms the game is built for.
CURLcode(curl_easy_setopt)(CURL* handle, CURLoption option, ...) {
    va_list arguments;
    va_start(arguments, option);
    void* value = va_arg(arguments, void*);
    va_end(arguments);
    if (refusing && refused == option) {
        return CURLE_UNKNOWN_OPTION;
    }
    pthread_once(&realFound, findReal);
    return real(handle, option, value);
}
