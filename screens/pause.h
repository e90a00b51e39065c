/*
 * Declares the pause screen's frame step and its START-release flag.
 */
#pragma once

extern int pauseStartReleased;

void runPause();
