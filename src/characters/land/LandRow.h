#pragma once
// One strip of land drawn under a grid row: the image it is made from and,
// once created, its sprite, scaled to 5.8 cells wide and possibly flipped
// upside down. Owned by its LandGrid; the sprite belongs to the parent it
// was added to.
#include <memory>
#include <string>

namespace quorvane {

class Node;
class Sprite;

class LandRow {
public:
    // A strip is this many cells wide.
    static constexpr double WidthInCells = 5.8;
    static constexpr int StripZ = 1;

    explicit LandRow(std::string imagePath) : rowImagePath(std::move(imagePath)) {}

    // Creates the sprite (replacing any earlier one) and adds it to the
    // parent, standing for grid row `index` of a grid of `rows` rows.
    void createAndAddToParent(Node& parent, int cellWidth, int cellHeight, float x, float y, int index, bool inverted,
                              int rows);
    // The sprite's drawn height; 0 before it exists.
    double getHeight() const;
    const std::shared_ptr<Sprite>& getSprite() const { return sprite; }
    bool isCreated() const { return sprite != nullptr; }
    const std::string& getRowImagePath() const { return rowImagePath; }
    bool isInverted() const { return inverted; }

private:
    std::string rowImagePath;
    std::shared_ptr<Sprite> sprite;
    bool inverted = false;
};

} // namespace quorvane
