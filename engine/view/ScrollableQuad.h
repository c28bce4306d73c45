#ifndef MW_SCROLLABLEQUAD_H
#define MW_SCROLLABLEQUAD_H

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NoCopy.h"
#include "engine/gl/GLBuffer.h"
#include "engine/gl/GLTexture.h"
#include "engine/view/PRect.h"
#include "engine/view/Point.h"
#include "engine/view/TileCacheEntry.h"
#include "engine/view/TileResourceFile.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"

namespace mw {

// A scrolling tiled background. Only the picture tiles under the screen plus a one-tile
// border are held, in slots of one master texture; a map from screen tile to slot drives
// one static mesh that covers the screen, and only its texture coordinates change when
// the view crosses a tile edge. Identical tiles share a slot; tiles outside the picture
// show a red placeholder slot. The owner writes the scroll position (world pixels of the
// view's top-left) before each Update and draws the quad before the world.
class ScrollableQuad : public NoCopy {
public:
    ScrollableQuad(std::uint16_t tileSize, std::uint32_t screenIndex);
    ~ScrollableQuad() override;

    // Builds the mesh, opens name + ".til" and name + "-tiled.tex" from the Levels search
    // list, and prepares the slot cache and the master texture.
    void Initialize(const char* name);
    // Follows the scroll position: loads and frees tiles when it crosses a tile edge.
    void Update();
    void Draw();

    void CreateBuffers();
    void DestroyBuffers();

    // The slot showing picture tile (x, y), with one more reference; FreeTile drops one.
    TileCacheEntry* LoadTile(std::int32_t x, std::int32_t y);
    void FreeTile(std::int32_t x, std::int32_t y);
    void LoadStrip(const PRect& rect);
    void UnloadStrip(const PRect& rect);
    void WorldTileToScreenTile(const Point& world, Point& screen) const;
    void WorldTileToScreenTile(const PRect& world, PRect& screen) const;
    void ShiftRegion(const PRect& region, const Point& delta);
    void CalculateFractional();
    void UpdateTexcoordBuffer();
    void DebugRenderMasterTexture();
    void DebugRenderTileKeys() {}
    void PrintScreenTilesMap() {}

    void SetScrollPosition(const Vector2& position) { m_ScrollPosition = position; }
    const Vector2& GetScrollPosition() const { return m_ScrollPosition; }
    void SetScrollFactor(FixedPoint factor) { m_ScrollFactor = factor; }
    FixedPoint GetScrollFactor() const { return m_ScrollFactor; }
    void SetDepth(FixedPoint depth) { m_Depth = depth; }
    FixedPoint GetDepth() const { return m_Depth; }
    void SetVisible(bool visible) { m_bVisible = visible; }
    bool IsVisible() const { return m_bVisible; }
    void SetDebugDrawMasterTexture(bool on) { m_bDebugMasterTexture = on; }
    void SetDebugDrawTileKeys(bool on) { m_bDebugTileKeys = on; }

    std::uint16_t GetTileSize() const { return m_TileSize; }
    std::uint32_t GetScreenTilesAcross() const { return m_ScreenTilesAcross; }
    std::uint32_t GetScreenTilesDown() const { return m_ScreenTilesDown; }
    std::uint32_t GetScreenTileCount() const { return m_ScreenTileCount; }
    std::uint32_t GetIndexCount() const { return m_IndexCount; }
    std::uint32_t GetVertexCount() const { return m_VertexCount; }
    std::uint32_t GetMasterWidth() const { return m_MasterWidth; }
    std::uint32_t GetMasterHeight() const { return m_MasterHeight; }
    std::uint32_t GetSlotCount() const { return m_SlotCount; }
    std::uint32_t GetFreeSlotCount() const { return static_cast<std::uint32_t>(m_FreeList.size()); }
    std::uint32_t GetCachedTileCount() const { return static_cast<std::uint32_t>(m_Cache.size()); }
    const GLTexture& GetMasterTexture() const { return m_MasterTexture; }
    const PRect& GetCurrentRegion() const { return m_CurrentRegion; }
    FixedPoint GetFractionalX() const { return m_FractionalX; }
    FixedPoint GetFractionalY() const { return m_FractionalY; }
    std::uint32_t GetPictureTilesAcross() const { return m_PictureTilesAcross; }
    std::uint32_t GetPictureTilesDown() const { return m_PictureTilesDown; }
    const TileResourceFile& GetTileFile() const { return m_TileFile; }
    const TileCacheEntry* GetPlaceholder() const { return m_pPlaceholder; }
    // The slot screen tile (column, row) shows, or null outside the map.
    const TileCacheEntry* GetScreenTile(std::uint32_t column, std::uint32_t row) const;
    // Empty tiles (stored size 0) share this cache key: their offset means nothing and
    // may equal a stored tile's.
    static const std::uint32_t kEmptyTileKey = 0xFFFFFFFFu;
    // The cached slot of a tile key, or null.
    const TileCacheEntry* FindCachedTile(std::uint32_t key) const;

    // Running totals: tiles inflated and uploaded into a slot, and slots given back.
    std::uint64_t GetTilesUploaded() const { return m_TilesUploaded; }
    std::uint64_t GetSlotsFreed() const { return m_SlotsFreed; }

private:
    bool InPicture(std::int32_t x, std::int32_t y) const;
    std::uint32_t CacheKey(std::int32_t x, std::int32_t y) const;
    TileCacheEntry** MapCell(std::int32_t x, std::int32_t y);

    std::uint16_t m_TileSize;
    std::uint32_t m_ScreenTilesAcross = 0;
    std::uint32_t m_ScreenTilesDown = 0;
    std::uint32_t m_ScreenTileCount = 0;
    std::uint32_t m_IndexCount = 0;
    std::uint32_t m_VertexCount = 0;
    std::uint32_t m_MasterWidth = 32;
    std::uint32_t m_MasterHeight = 32;
    std::uint32_t m_SlotsAcross = 0;
    std::uint32_t m_SlotsDown = 0;
    std::uint32_t m_SlotCount = 0;
    FixedPoint m_Depth;
    FixedPoint m_ScrollFactor{1};
    GLTexture m_MasterTexture{TextureFormat::eRGBA};
    Vector2 m_ScrollPosition;
    FixedPoint m_FractionalX;
    FixedPoint m_FractionalY;
    std::vector<FixedPoint> m_TexCoords;
    PRect m_CurrentRegion;
    std::uint32_t m_PictureTilesAcross = 0;
    std::uint32_t m_PictureTilesDown = 0;
    TileResourceFile m_TileFile;
    std::map<std::uint32_t, TileCacheEntry*> m_Cache;
    std::list<TileCacheEntry*> m_FreeList;
    GLBuffer m_TexCoordBuffer;
    std::vector<TileCacheEntry> m_Slots;
    std::vector<TileCacheEntry*> m_ScreenTiles;
    TileCacheEntry* m_pPlaceholder = nullptr;
    bool m_bDebugMasterTexture = false;
    bool m_bDebugTileKeys = false;
    bool m_bVisible = true;
    std::unique_ptr<GLBuffer> m_pIndexBuffer;
    std::unique_ptr<GLBuffer> m_pVertexBuffer;

    std::vector<unsigned char> m_TileBuffer;
    std::string m_Name;
    bool m_bDebugQuadSized = false;
    std::int16_t m_DebugQuadWidth = 0;
    std::int16_t m_DebugQuadHeight = 0;
    std::uint64_t m_TilesUploaded = 0;
    std::uint64_t m_SlotsFreed = 0;
};

} // namespace mw

#endif
