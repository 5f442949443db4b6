#pragma once

// Hands the main window the builder of its resource libraries.
void installResourceLibraries();
