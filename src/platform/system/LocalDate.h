#pragma once

namespace platform::system {

// A moment in local time, as the platform's date functions report it.
struct LocalDate {
    int year = 1970;
    // 0 = January, as the engine's date type counts months.
    int month = 0;
    // 1..31.
    int day = 1;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    // 0 = Sunday.
    int weekDay = 4;
};

} // namespace platform::system
