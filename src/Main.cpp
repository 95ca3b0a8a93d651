/*
 * Turns the command line into an exit code. A wrong option prints the problem and the usage on
 * stderr and gives 2, while the help goes to stdout and gives 0. Both exits come before the class
 * registrations, which run only when the program is really going to start.
 */
#include "ApplicationMain.h"
#include "com/vantrel/VantrelClasses.h"
#include "platform/app/Application.h"
#include "runtime/Registry.h"
#include "scripts/ScriptsClasses.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

int main(int argc, char** argv) {
    // Before the first line is printed: `wobblefin --help | true` ends as it would have.
    ApplicationMain::ignoreWriteSignals();
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    auto parsed = ApplicationMain::parseOptions(args);
    if (const std::string* problem = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "wobblefin: %s\n%s\n", problem->c_str(),
                     std::string(ApplicationMain::usage).c_str());
        return 2;
    }
    const ApplicationMain::Options options = std::get<ApplicationMain::Options>(parsed);
    if (options.help) {
        std::printf("%s\n", std::string(ApplicationMain::help).c_str());
        return 0;
    }
    return ApplicationMain::runProcess(
        [] {
            com::vantrel::registerVantrelClasses(runtime::Registry::global());
            scripts::registerScriptsClasses(runtime::Registry::global());
        },
        [&options] {
            // Caught inside the body, before the error can reach runProcess, which would report it
            // as a general failure with 255 instead of the code for a missing display.
            try {
                return ApplicationMain::main(options);
            } catch (const platform::app::NoDisplayError& error) {
                std::fprintf(stderr, "wobblefin: %s; use --headless to run without a window\n", error.what());
                return ApplicationMain::noDisplayExit;
            }
        });
}
