/*
 * Splits an arena's area into a row-major grid of cell arenas and runs just those near the camera.
 * Initialise reads the arena body, picks cell sizes and builds the cells; Load then creates the
 * agents and hands each to the cell under its position as well as to the arena's own list. Update
 * switches cells on or off by the camera's view, and the physics hooks follow that choice. The
 * cells own the agents, so the own list must let go of them before the cells are released.
 */
#include "framework/level/AutomaticArena.h"

#include "engine/agent/AgentFactoryManager.h"
#include "engine/agent/Entity.h"
#include "engine/level/LevelStream.h"
#include "engine/math/Rectangle.h"
#include "engine/scene/Scene.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "engine/screen/Window.h"
#include "engine/view/Camera.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::AutomaticArena, "AutomaticArena", mwfw::Arena)

namespace {

// Whole pixels of the screen the scene's first view is on.
bool ScreenSize(mw::Scene& scene, double& width, double& height) {
    // With no view, or a view without a screen, the screen manager's screen is measured. If there
    // is none either, the caller's zeros stand and each axis whose size is not given gets a single
    // cell.
    mw::Window* view = scene.GetNumViews() ? scene.GetView(0) : nullptr;
    const mw::Screen* screen = view ? view->GetScreen() : nullptr;
    if (!screen) screen = mw::ScreenManager::Get();
    if (!screen) return false;
    mw::Rectangle rect;
    screen->GetVirtualPixelMapping(rect);
    mw::FixedPoint w = rect.right - rect.left;
    mw::FixedPoint h = rect.bottom - rect.top;
    // The mapping may run in either direction, so the magnitude is taken.
    if (w < mw::FixedPoint()) w = -w;
    if (h < mw::FixedPoint()) h = -h;
    width = w.ToInt();
    height = h.ToInt();
    return true;
}

// The span itself, halved while it is at least one and a half screens.
std::int64_t ChooseCellSize(std::int64_t span, double screen) {
    // A span of 2000 on a screen of 400 has the limit 600: 2000, 1000, 500, giving four cells of
    // 500. Stopping at 1 keeps the result from reaching 0, as Initialise divides by it.
    std::int64_t size = span;
    while (screen > 0 && size > 1 && static_cast<double>(size) >= 1.5 * screen) size /= 2;
    return size;
}

// The cell index along one axis: below the grid gives the first, past it the last.
std::uint32_t CellIndex(mw::FixedPoint offset, mw::FixedPoint reciprocal, std::uint32_t count) {
    // The count must not be 0, or count - 1 would wrap round; GetCellAt returns early for an empty
    // grid.
    const std::int32_t index = (offset * reciprocal).ToInt();
    if (index < 0) return 0;
    return static_cast<std::uint32_t>(index) < count ? static_cast<std::uint32_t>(index) : count - 1;
}

} // namespace

AutomaticArena::AutomaticArena(mw::Scene& scene, std::istream& stream, std::uint32_t cellWidth,
                               std::uint32_t cellHeight)
    : Arena(scene),
      m_Columns(0),
      m_Rows(0),
      m_CellHeight(cellHeight),
      m_CellWidth(cellWidth),
      m_Margin(kMargin) {
    // The base was built without a chunk, so the body is read here, once the cell sizes it depends
    // on are set.
    Initialise(stream);
}

AutomaticArena::~AutomaticArena() {
    if (m_bLoaded) Unload();
    // Unload has already released the cells of a loaded arena; this call serves one that was never
    // loaded.
    ReleaseCells();
}

bool AutomaticArena::Initialise(std::istream& stream) {
    ReleaseCells();
    if (!Arena::Initialise(stream)) return false;
    // The base has accepted the body, but the chunk counts as read only once the grid stands too.
    m_bReadOk = false;
    // Both edges belong to the arena, so 0 to 799 is 800 wide. The sum is done in 64 bits because
    // the edges may lie at opposite ends of the s32 range.
    const std::int64_t width = static_cast<std::int64_t>(m_Right) - m_Left + 1;
    const std::int64_t height = static_cast<std::int64_t>(m_Bottom) - m_Top + 1;
    if (width < 1 || height < 1) {
        mw::LevelStream::Refuse(stream, "automatic arena's right or bottom edge lies before its left or top");
        ClearChunkData();
        return false;
    }
    double screenWidth = 0;
    double screenHeight = 0;
    ScreenSize(m_Scene, screenWidth, screenHeight);
    const std::int64_t cellWidth = m_CellWidth ? m_CellWidth : ChooseCellSize(width, screenWidth);
    const std::int64_t cellHeight = m_CellHeight ? m_CellHeight : ChooseCellSize(height, screenHeight);
    // Whole cells only: a width of 800 with cells of 300 gives two columns covering 600, and a
    // point at 700 is clamped into the second. A given cell size larger than the arena gives no
    // cells at all.
    const std::int64_t columns = width / cellWidth;
    const std::int64_t rows = height / cellHeight;
    if (cellWidth >= kMaxCellSize || cellHeight >= kMaxCellSize || columns * rows >= kMaxCells) {
        mw::LevelStream::Refuse(stream, "automatic arena's grid holds more cells than fit");
        ClearChunkData();
        return false;
    }
    // The cells' far edges, from the corner in whole cells, must still be s32 values.
    if (m_Left + cellWidth * columns > INT32_MAX || m_Top + cellHeight * rows > INT32_MAX) {
        mw::LevelStream::Refuse(stream, "automatic arena's cells reach past the largest coordinate");
        ClearChunkData();
        return false;
    }
    m_CellWidth = static_cast<std::uint32_t>(cellWidth);
    m_CellHeight = static_cast<std::uint32_t>(cellHeight);
    m_Columns = static_cast<std::uint32_t>(columns);
    m_Rows = static_cast<std::uint32_t>(rows);
    // One over the cell size as a raw 16.16 value, so a lookup multiplies instead of dividing. For
    // cells of 256 the raw value is 256, and an offset of 600 becomes 2.34, column 2. The size
    // limit checked above keeps the value at 2 or more.
    m_CellWidthReciprocal = mw::FixedPoint::FromRaw(static_cast<std::int32_t>(65536 / cellWidth));
    m_CellHeightReciprocal = mw::FixedPoint::FromRaw(static_cast<std::int32_t>(65536 / cellHeight));
    const std::uint32_t cellCount = m_Columns * m_Rows;
    m_Cells.reserve(cellCount);
    for (std::uint32_t i = 0; i < cellCount; ++i) {
        // Row by row, the order GetCellAt relies on: with four columns, cell 6 is column 2 of row
        // 1.
        const std::int64_t left = m_Left + cellWidth * (i % m_Columns);
        const std::int64_t top = m_Top + cellHeight * (i / m_Columns);
        Arena* cell = new Arena(m_Scene);
        cell->SetBounds(static_cast<std::int32_t>(left), static_cast<std::int32_t>(left + cellWidth),
                        static_cast<std::int32_t>(top), static_cast<std::int32_t>(top + cellHeight));
        cell->Init();
        cell->SetParent(this);
        cell->AddListener(this);
        m_Cells.push_back(cell);
    }
    m_bReadOk = true;
    return true;
}

Arena* AutomaticArena::GetCellAt(mw::FixedPoint x, mw::FixedPoint y) const {
    if (m_Cells.empty()) return nullptr;
    const std::uint32_t column = CellIndex(x - mw::FixedPoint(m_Left), m_CellWidthReciprocal, m_Columns);
    const std::uint32_t row = CellIndex(y - mw::FixedPoint(m_Top), m_CellHeightReciprocal, m_Rows);
    // CellIndex has clamped both parts, so the index stays inside the vector.
    return m_Cells[row * m_Columns + column];
}

void AutomaticArena::Load() {
    if (m_bLoaded) return;
    m_bLoaded = true;
    for (Arena* cell : m_Cells) cell->Load();
    // While the mark is set, agents added to the own list are queued. The earlier mark is put back
    // at the end, in case Load runs inside an update.
    const bool marked = IsUpdating();
    SetUpdating(true);
    mw::AgentFactoryManager* factories = m_Scene.GetAgentFactoryManagerPtr();
    for (std::size_t i = 0; factories && i < m_SpawnEntries.size(); ++i) {
        mw::Agent* agent =
            factories->CreateAgent(&m_SpawnEntries[i], EntryStyle(m_SpawnEntries[i]), EntryAttributes(i));
        if (!agent) continue;
        mw::Entity* entity = mw::TypeCast<mw::Entity>(agent);
        const mw::Vector3 at = entity ? entity->GetPosition() : mw::Vector3();
        Arena* cell = entity ? GetCellAt(at.x, at.y) : nullptr;
        if (!cell) {
            // Without a position (or a grid) no cell can hold it.
            agent->Deinit();
            delete agent;
            continue;
        }
        cell->AddExternalAgent(agent);
        AddAgent(agent);
    }
    SetUpdating(marked);
}

void AutomaticArena::Unload() {
    if (!m_bLoaded) return;
    // The own list stops listening and empties before ReleaseCells, since unloading the cells
    // destroys the agents it points to.
    for (mw::Agent* agent : m_Agents) {
        if (agent) agent->RemoveListener(this);
    }
    RemoveAllAgents();
    ReleaseCells();
}

void AutomaticArena::ReleaseCells() {
    for (Arena* cell : m_Cells) {
        cell->Unload();
        // The arena stops listening to the cell before deleting it, so nothing reaches it from a
        // cell being destroyed.
        cell->RemoveListener(this);
        delete cell;
    }
    m_Cells.clear();
}

bool AutomaticArena::CellIsVisible(const Arena& cell) const {
    const mw::Camera* camera = mw::Camera::s_pCurrentCamera;
    // Without a camera every cell runs.
    if (!camera) return true;
    const mw::Rectangle& view = camera->GetViewRect();
    // In 64 bits: a cell may end at either end of the s32 range.
    const std::int64_t margin = m_Margin;
    // Touching counts as visible. With a margin of 25, a cell starting at 500 is on as soon as the
    // view's right edge reaches 475.
    return !(view.right < mw::FixedPoint(cell.GetLeft() - margin) ||
             view.left > mw::FixedPoint(cell.GetRight() + margin) ||
             view.bottom < mw::FixedPoint(cell.GetTop() - margin) ||
             view.top > mw::FixedPoint(cell.GetBottom() + margin));
}

void AutomaticArena::Update(std::uint32_t ms) {
    if (!m_bLoaded) return;
    for (Arena* cell : m_Cells) {
        if (CellIsVisible(*cell)) {
            // The cell is enabled before its update, and the physics hooks later test the same
            // flag.
            cell->Enable(true);
            cell->Update(ms);
        } else {
            cell->Enable(false);
        }
    }
    // The own list is brought up to date before it is checked: right after Load its
    // agents are still queued, and an empty list would count as done for good.
    ProcessQueues();
    // Once done, the arena stays done, even if a guarding agent is added later.
    if (!m_bDone) m_bDone = CheckDone();
}

void AutomaticArena::AddExternalAgent(mw::Agent* agent) {
    const mw::Entity* entity = mw::TypeCast<mw::Entity>(agent);
    if (!entity) return;
    const mw::Vector3 at = entity->GetPosition();
    Arena* cell = GetCellAt(at.x, at.y);
    // An agent that no cell takes stays out of the own list too, which keeps the two lists in
    // step.
    if (!cell) return;
    cell->AddExternalAgent(agent);
    Arena::AddExternalAgent(agent);
}

void AutomaticArena::RemoveExternalAgent(mw::Agent* agent) {
    if (!mw::TypeCast<mw::Entity>(agent)) return;
    // Searched by membership, because the agent's position may by now lie in another cell.
    for (Arena* cell : m_Cells) {
        if (cell->ContainsAgent(agent)) {
            cell->RemoveExternalAgent(agent);
            break;
        }
    }
    Arena::RemoveExternalAgent(agent);
}

void AutomaticArena::PrePhysics() {
    // The own list is left out: its agents get the hook from their cells and would otherwise get
    // it twice.
    for (Arena* cell : m_Cells) {
        if (cell->IsEnabled()) cell->PrePhysics();
    }
}

void AutomaticArena::PostPhysics() {
    for (Arena* cell : m_Cells) {
        if (cell->IsEnabled()) cell->PostPhysics();
    }
}

void AutomaticArena::DoDestroyAgent(mw::Agent* agent) {
    // A cell's destruction is none of the own list's business.
    if (!Holds(agent)) return;
    // Taken out without a delete, because the cell that holds the agent deletes it.
    if (ContainsAgent(agent)) DoRemoveAgent(agent);
    ForgetAgent(agent);
}

void AutomaticArena::DrawBounds() {
    for (Arena* cell : m_Cells) cell->DrawBounds();
}

} // namespace mwfw
