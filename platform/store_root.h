#pragma once
#include <string>

// The desktop's achievement store: $VEXMOOR_STORE, else $XDG_DATA_HOME/exp/, else
// ~/.local/share/exp/. Always ends in "/"; empty when no home can be found.
std::string desktopStoreRoot();
