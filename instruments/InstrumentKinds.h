#pragma once

// Lets the document readers recreate the instruments and measuring labels
// from their container record ids. Called once at start-up, before any
// lesson is opened; calling it again does no harm.
void registerInstrumentKinds();
