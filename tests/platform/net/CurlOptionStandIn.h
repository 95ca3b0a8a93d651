#pragma once

#include <curl/curl.h>

#ifdef __cplusplus
extern "C" {
#endif

// The stand-in for curl_easy_setopt (CurlOptionStandIn.c) refuses this option from now on, as a libcurl
// that does not know it would.
void refuseCurlOption(CURLoption option);
// Every option goes through to libcurl again.
void acceptEveryCurlOption(void);

#ifdef __cplusplus
}
#endif
