#pragma once
// The simulator's platform: a virtual clock, a scripted pad, state dumps and screenshots.
// The tests drive the same pieces directly.

#include <SDL.h>
#include <string>
#include <vector>

// One line of an input script: the buttons held during `frames` frames.
struct ScriptEntry {
    long frames;
    unsigned int buttons; // bit b set when button b is held
};

// Parses a script. On error returns false with a message naming the line.
bool parseInputScript(const std::string& source, std::vector<ScriptEntry>& entries,
                      std::string& error);

// The virtual clock: starts at 0 and moves only when the frame loop waits.
extern Uint32 simTicks;

// Makes the pad hold exactly these buttons from now on, queueing one press or release
// event per change in button-number order.
void simSetHeld(unsigned int buttons);
// Puts the simulator back to its state before a run (clock 0, nothing held, no events).
void simReset();
