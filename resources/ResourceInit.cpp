// Anchors the picture library so that linkers keep it; the compiled pictures
// themselves are registered by the object files qt_add_resources adds.
int lumentaResourcesAnchor = 0;
