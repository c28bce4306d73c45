#ifndef MWFW_AUTOMATICARENA_H
#define MWFW_AUTOMATICARENA_H

#include <cstdint>
#include <istream>
#include <vector>

#include "engine/math/FixedPoint.h"
#include "framework/level/Arena.h"

namespace mwfw {

// An arena that divides its area into a grid of cell arenas, laid from its own left and
// top, and every frame enables only the cells in or near the camera's view, so agents far
// from the camera cost no update and no physics. Its agents live in two lists: the cell
// of their position updates, simulates and destroys them; the automatic arena's own list
// only lists them (for lookups by name) and never deletes one.
class AutomaticArena : public Arena {
    MW_DECLARE_RTTI
public:
    static const std::int32_t kMargin = 25;
    // A grid holds fewer cells than this, and a cell is smaller than kMaxCellSize.
    static const std::uint32_t kMaxCells = 65536;
    static const std::uint32_t kMaxCellSize = 32768;

    // Cell sizes of 0 are chosen from the arena and the screen of the scene's view 0.
    AutomaticArena(mw::Scene& scene, std::istream& stream, std::uint32_t cellWidth, std::uint32_t cellHeight);
    ~AutomaticArena() override;

    void Update(std::uint32_t ms) override;
    void AddExternalAgent(mw::Agent* agent) override;
    // From the cell that holds the agent now, wherever it has moved since.
    void RemoveExternalAgent(mw::Agent* agent) override;
    void PrePhysics() override;
    void PostPhysics() override;
    void Load() override;
    void Unload() override;
    // The arena body, then the grid; a grid that cannot be laid out refuses the chunk.
    bool Initialise(std::istream& stream) override;
    // The own list only lists: a destroyed agent is taken out; its cell deletes it.
    void DoDestroyAgent(mw::Agent* agent) override;
    void DrawBounds();

    // The cell of a point (16.16): points outside the grid go to the nearest cell.
    Arena* GetCellAt(mw::FixedPoint x, mw::FixedPoint y) const;
    const std::vector<Arena*>& GetCells() const { return m_Cells; }
    std::uint32_t GetColumns() const { return m_Columns; }
    std::uint32_t GetRows() const { return m_Rows; }
    std::uint32_t GetCellWidth() const { return m_CellWidth; }
    std::uint32_t GetCellHeight() const { return m_CellHeight; }

private:
    // Unloads and deletes the cells.
    void ReleaseCells();
    bool CellIsVisible(const Arena& cell) const;

    std::vector<Arena*> m_Cells;
    std::uint32_t m_Columns;
    std::uint32_t m_Rows;
    std::uint32_t m_CellHeight;
    std::uint32_t m_CellWidth;
    mw::FixedPoint m_CellHeightReciprocal;
    mw::FixedPoint m_CellWidthReciprocal;
    std::int32_t m_Margin;
};

} // namespace mwfw

#endif
