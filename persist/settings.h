#pragma once
// "vexmoor.cfg": the language the game was left in.

void loadSettings();
void saveSettings();
