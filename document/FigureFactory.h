#pragma once

#include <QtGlobal>

class BaseFigure;
class FigureContainer;

// Recreates figures and containers from the type ids of stored records.
//
// Figure kinds of this library are listed in FigureFactory.cpp (one line per
// kind). Kinds and container classes that live in other libraries (charts,
// tables, instruments, labels, media) are plugged in at start-up through the
// register functions: call them explicitly from that library's own
// registration function, never from a static initialiser, which a static
// library's linker may drop.
class FigureFactory
{
public:
    using FigureCreator = BaseFigure *(*)();
    using ContainerCreator = FigureContainer *(*)();

    // Whether id names a figure kind of the stored format (including 11, the
    // record without a body, and 14, an old chart id read as 13).
    static bool isKnownFigureId(int typeId);
    // A new, empty figure of the kind, ready for its LoadFromStream; null when
    // the id is unknown or its kind is not available in this build.
    static BaseFigure *createFigure(int typeId);
    static void registerFigure(int typeId, FigureCreator creator);

    // Container type ids: 1 FigureContainer; 2 to 11 the instrument, label and
    // media classes. Null for an id nobody registered.
    static FigureContainer *createContainer(int typeId);
    static void registerContainer(int typeId, ContainerCreator creator);
};
