// The archive reader's life within the kit: kit start-up brings the layer up (its lock, and archives no
// file uses closed) and kit end shuts it down again.
#pragma once

int InitArchiveLayer(); // 0, or -1 when already initialised
int TermArchiveLayer(); // 0, or -1 when not initialised
int IsArchiveLayerInitialised();
