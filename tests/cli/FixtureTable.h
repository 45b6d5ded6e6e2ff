#pragma once

#include <string>

namespace tartivo::cli::testing {

// A small collation table: alef, beh, peh, teh, keheh and Arabic kaf as letters (the two
// kafs differ only on the third level, the Arabic one heavier), zabar and zer as marks
// with second-level weights only (zer lighter). In code-point order teh comes before peh
// and Arabic kaf before keheh, so results in dictionary order differ from byte order.
inline const std::string fixtureTable = "8=\r\n"
                                        "[0627][0010,0001,0001]\r\n"
                                        "[0628][0020,0001,0001]\r\n"
                                        "[067E][0030,0001,0001]\r\n"
                                        "[062A][004C,0001,0001]\r\n"
                                        "[06A9][0050,0001,0001]\r\n"
                                        "[0643][0050,0001,0002]\r\n"
                                        "[064E][0000,0005,0001]\r\n"
                                        "[0650][0000,0002,0001]\r\n";

// The letters and marks of the table, as UTF-8.
inline const std::string alef = "\u0627";
inline const std::string beh = "\u0628";
inline const std::string peh = "\u067E";
inline const std::string teh = "\u062A";
inline const std::string keheh = "\u06A9";
inline const std::string arabicKaf = "\u0643";
inline const std::string zabar = "\u064E";
inline const std::string zer = "\u0650";

} // namespace tartivo::cli::testing
