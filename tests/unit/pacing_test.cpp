/*
 * Pins framePacingDelay to a 29 ms frame budget: it waits 29 minus the elapsed time, at least 1 ms
 * when exactly on time, and nothing once late. It also checks that wantsFullscreen accepts only an
 * exact -fullscreen, in any argv slot.
 */
#include "shell/shell.h"

#include <gtest/gtest.h>

TEST(FramePacing, WaitsOutTheRestOfTwentyNineMilliseconds)
{
    struct Case { Uint32 elapsed, delay; };
    const Case cases[] = {
        {0, 29}, {1, 28}, {28, 1},
        {29, 1},   // exactly on time still yields a millisecond
        {30, 0}, {500, 0}, // a late frame is not made up for
    };
    for (const Case& c : cases)
        EXPECT_EQ(framePacingDelay(c.elapsed), c.delay) << "elapsed " << c.elapsed;
}

TEST(CommandLine, OnlyTheExactFullscreenArgumentCounts)
{
    struct Case { std::vector<const char*> args; bool fullscreen; };
    const Case cases[] = {
        {{"vexmoor"}, false},
        {{"vexmoor", "-fullscreen"}, true},
        {{"vexmoor", "x", "-fullscreen", "y"}, true},
        {{"-fullscreen"}, true}, // the program name is compared too
        {{"vexmoor", "-Fullscreen"}, false},
        {{"vexmoor", "--fullscreen"}, false},
        {{"vexmoor", "-fullscreen=1"}, false},
        {{"vexmoor", "-fullscree"}, false},
    };
    for (const Case& c : cases) {
        // wantsFullscreen takes char**, so the literals are cast and gathered into a mutable argv
        // array whose size is passed as argc.
        std::vector<char*> argv;
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(wantsFullscreen((int)argv.size(), argv.data()), c.fullscreen)
            << c.args.back();
    }
}
