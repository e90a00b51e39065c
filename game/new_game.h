/*
 * Declares startNewGame, which resets the level and the player for a fresh game.
 */
#pragma once

void startNewGame();
