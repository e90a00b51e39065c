#pragma once
// One complete picture of the game: sky, layers, entities, player and HUD.

void drawScene();
void drawHud();

// Screen x of the first cell and its column for a layer scrolling over `loopWidth` pixels.
struct LayerStart { int column; int x; };
LayerStart nearLayerStart(int px);
LayerStart mapLayerStart(int px);
LayerStart frontLayerStart(int px);
