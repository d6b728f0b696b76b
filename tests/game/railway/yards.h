#pragma once

#include "support/layout.h"

#include <gmock/gmock.h>

namespace ferrovane::test {

using Popups = std::vector<std::pair<int, int>>;

inline const std::string kLinePortals = "[io_defs]\nrailIn i\nrailOut o 00FF80\n";

///   railIn      railA     railB    railOut
/// 0 ------- 200 ----- 300 ---- 400 ------- 600 m
inline void addPlainLine(Layout& yard)
{
    yard.addLine({0, 10}, {{"railIn", 200}, {"railA", 100}, {"railB", 100}, {"railOut", 200}});
}

/// The plain line with a closed signal, "sem1", at 300 m.
inline void loadLineWithRedSignal(Layout& yard, const std::string& more = "")
{
    addPlainLine(yard);
    yard.addSignal("sem1|railA|railB");
    yard.load(kLinePortals + more);
    yard.clickSignal("sem1");
}

///                                railLoop   railOut2
///                              / ------- 440 ------- 640 m
///   railIn      railA         /  railMain   railOut
/// 0 ------- 200 ----- 300 vyh1 - ------- 440 ------- 640 m
inline void addFork(Layout& yard)
{
    yard.addLine({0, 10},
                 {{"railIn", 200}, {"railA", 100}, {"vyh1_pth1", 40}, {"railMain", 100}, {"railOut", 200}});
    yard.addRail("vyh1_pth2", {300, 10}, {340, 15});
    yard.addLine({340, 15}, {{"railLoop", 100}, {"railOut2", 200}});
}

inline const std::string kForkPortals = kLinePortals + "railOut2 o\n";

} // namespace ferrovane::test
