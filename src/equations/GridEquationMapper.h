#pragma once
// Converts between a candy's Equation and the fixed-layout board cell that
// a two-player match sends, and resets cells and grids to their defaults.
// Class operations only; the board uses them without a store context, the
// play recorder with one so that received cells find their skill types.
#include <memory>

#include "data/twoplayer/GridCellInfo.h"
#include "platform/store/ManagedObjectContext.h"

namespace quorvane {

class Equation;

class GridEquationMapper {
public:
    static constexpr const char* MissingSkillTypeName = "Tough luck it seems we are not going to find the SkillType";

    // The defaults of an empty cell; position, tag and skill code stay.
    static void initializeWithDefaults(GridCellInfo& cell);
    static void initializeGrid(GridCellInfoGrid& grid);
    // The cell of the equation (defaults only for none); the caller sets
    // position, tag and candy index.
    static void mapToGridCellInfoFrom(const std::shared_ptr<Equation>& equation, GridCellInfo& cell);
    // A new equation from the cell; with a context its skill type is looked
    // up by skill code and sequence, and a missing one throws
    // GridEquationMappingError after a second try.
    static std::shared_ptr<Equation> mapToEquationFrom(const GridCellInfo& cell,
                                                       const std::shared_ptr<ManagedObjectContext>& context);
};

} // namespace quorvane
