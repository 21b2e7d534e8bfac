// The international date and time settings of WIN.INI [intl] that file descriptions follow.
#pragma once

#include <string>

// The international date and time settings the description follows (WIN.INI [intl]).
struct DescriptionFormat {
    int iDate = 0; // 1 day first, 2 year first, else month first
    int iTime = 0; // 0 is the 12-hour clock
    std::string sDate = "/";
    std::string sTime = ":";
    std::string s1159 = "AM";
    std::string s2359 = "PM";
};
