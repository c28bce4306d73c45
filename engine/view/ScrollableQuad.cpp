/*
 * Shows a large tiled picture through a fixed mesh slightly bigger than the screen, keeping only
 * the tiles under the mesh in one master texture divided into slots. Initialize must run first;
 * until then Update and Draw return at once. Update turns the scroll position into a tile region,
 * frees the tiles that left, moves the surviving slot pointers and loads the tiles that entered.
 * It then rewrites the texture coordinates, and Draw shifts the mesh by the part of a tile left
 * over. m_ScreenTiles points into m_Slots, and each slot's reference count tells when it can be
 * used again.
 */
#include "engine/view/ScrollableQuad.h"

#include <GLES/gl.h>

#include <algorithm>

#include "engine/core/AutomationPrintf.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"

namespace mw {

namespace {

// The master sizes are passed to the texture as 16-bit numbers: 32768 still fits, while one more
// doubling would wrap to 0.
const std::uint32_t kMaxMasterSize = 32768;

// |b - a| in whole pixels, through 64 bits so no edge pair overflows.
std::uint32_t WholeSpan(FixedPoint a, FixedPoint b) {
    std::int64_t d = static_cast<std::int64_t>(b.Raw()) - a.Raw();
    if (d < 0) d = -d;
    return static_cast<std::uint32_t>(d >> 16);
}

} // namespace

ScrollableQuad::ScrollableQuad(std::uint16_t tileSize, std::uint32_t) : m_TileSize(tileSize ? tileSize : 32) {
    // The one screen; the index would pick a screen record on a device with several.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (const Screen* screen = ScreenManager::Get()) {
        width = WholeSpan(screen->m_VirtualPixelMapping.left, screen->m_VirtualPixelMapping.right);
        height = WholeSpan(screen->m_VirtualPixelMapping.top, screen->m_VirtualPixelMapping.bottom);
        if (screen->GetOrientation() == 1 || screen->GetOrientation() == 2) std::swap(width, height);
    }
    const std::uint32_t t = m_TileSize;
    // Rounds up to whole tiles and adds two, one for the column kept left of the screen and one
    // for the partly scrolled edge. A 320 by 480 screen with 32-pixel tiles gives 12 by 17, so 204
    // tiles, 1224 indices and 816 vertices.
    m_ScreenTilesAcross = (width + t - 1) / t + 2;
    m_ScreenTilesDown = (height + t - 1) / t + 2;
    m_ScreenTileCount = m_ScreenTilesAcross * m_ScreenTilesDown;
    m_IndexCount = 6 * m_ScreenTileCount;
    m_VertexCount = 4 * m_ScreenTileCount;

    // Room for every screen tile plus the placeholder's own slot, so a screen full of
    // distinct tiles never runs out of slots.
    const std::uint64_t needed = static_cast<std::uint64_t>(m_ScreenTileCount) + 1;
    while (static_cast<std::uint64_t>(m_MasterWidth / t) * (m_MasterHeight / t) < needed) {
        // Doubles the side with fewer slots, and the width on a tie. With 32-pixel tiles and 205
        // slots needed, a 512 by 256 master has 16 by 8 = 128 slots, so the height doubles and 16
        // by 16 = 256 are enough.
        const bool growHeight = m_MasterWidth / t > m_MasterHeight / t;
        if (growHeight && m_MasterHeight < kMaxMasterSize) {
            m_MasterHeight *= 2;
        } else if (m_MasterWidth < kMaxMasterSize) {
            m_MasterWidth *= 2;
        } else if (m_MasterHeight < kMaxMasterSize) {
            m_MasterHeight *= 2;
        } else {
            break;
        }
    }
    // Needs a current GL context. If GL gives no answer the limit stays 0 and both messages are
    // printed.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (m_MasterWidth > static_cast<std::uint32_t>(maxSize) || m_MasterHeight > static_cast<std::uint32_t>(maxSize)) {
        AutomationPrintf("MAX_PLATFORM_TEXTURE_SIZE=%u\n", static_cast<unsigned>(maxSize));
        AutomationPrintf("ScrollableQuad master texture too big (%u,%u)\n", m_MasterWidth, m_MasterHeight);
    }
    m_SlotsAcross = m_MasterWidth / t;
    m_SlotsDown = m_MasterHeight / t;
    m_SlotCount = m_SlotsAcross * m_SlotsDown;

    m_Slots.resize(m_SlotCount);
    m_ScreenTiles.assign(m_ScreenTileCount, nullptr);
    m_TexCoords.assign(static_cast<std::size_t>(m_VertexCount) * 2, FixedPoint());
    // A region wholly outside the picture, the state in which each cell shows the placeholder. The
    // first Update can then unload it like any other region.
    m_CurrentRegion = PRect(-static_cast<std::int32_t>(m_ScreenTilesAcross),
                            -static_cast<std::int32_t>(m_ScreenTilesDown), 0, 0);
    // A tile is 2048 bytes; a larger tile size must not make GL read past the buffer.
    m_TileBuffer.assign(std::max<std::size_t>(TileResourceFile::kTileBytes, 2u * t * t), 0);
}

ScrollableQuad::~ScrollableQuad() { DestroyBuffers(); }

bool ScrollableQuad::InPicture(std::int32_t x, std::int32_t y) const {
    // The signs are tested before the casts, because a negative number would turn into a huge
    // unsigned one.
    return x >= 0 && y >= 0 && static_cast<std::uint32_t>(x) < m_PictureTilesAcross &&
           static_cast<std::uint32_t>(y) < m_PictureTilesDown;
}

// The key is where the tile's data lies in the file, so tiles that share data share one slot, and
// tiles without data all share kEmptyTileKey. The coordinates must have passed InPicture, since
// the 16-bit casts would wrap a negative one.
std::uint32_t ScrollableQuad::CacheKey(std::int32_t x, std::int32_t y) const {
    const TileResourceFile::Entry* e =
        m_TileFile.FindTileIndexData(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    if (!e || e->compressedSize == 0) return kEmptyTileKey;
    return e->offset;
}

// Cells are stored row by row. Null for a cell outside the mesh lets the strip loops and
// ShiftRegion skip it instead of writing out of range.
TileCacheEntry** ScrollableQuad::MapCell(std::int32_t column, std::int32_t row) {
    if (column < 0 || row < 0 || static_cast<std::uint32_t>(column) >= m_ScreenTilesAcross ||
        static_cast<std::uint32_t>(row) >= m_ScreenTilesDown)
        return nullptr;
    return &m_ScreenTiles[static_cast<std::size_t>(row) * m_ScreenTilesAcross + column];
}

const TileCacheEntry* ScrollableQuad::GetScreenTile(std::uint32_t column, std::uint32_t row) const {
    // Null also comes back for a valid cell before Initialize has filled the mesh.
    if (column >= m_ScreenTilesAcross || row >= m_ScreenTilesDown) return nullptr;
    return m_ScreenTiles[static_cast<std::size_t>(row) * m_ScreenTilesAcross + column];
}

const TileCacheEntry* ScrollableQuad::FindCachedTile(std::uint32_t key) const {
    std::map<std::uint32_t, TileCacheEntry*>::const_iterator it = m_Cache.find(key);
    return it == m_Cache.end() ? nullptr : it->second;
}

// Builds the mesh once; scrolling changes only the texture coordinates and the translation. If
// just one buffer exists, both are rebuilt so that they match.
void ScrollableQuad::CreateBuffers() {
    if (m_pIndexBuffer && m_pVertexBuffer) return;
    DestroyBuffers();
    const std::int32_t t = m_TileSize;
    std::vector<std::int16_t> vertices;
    std::vector<std::uint16_t> indices;
    vertices.reserve(static_cast<std::size_t>(m_VertexCount) * 2);
    indices.reserve(m_IndexCount);
    for (std::uint32_t r = 0; r < m_ScreenTilesDown; ++r) {
        for (std::uint32_t c = 0; c < m_ScreenTilesAcross; ++c) {
            const std::int16_t x0 = static_cast<std::int16_t>(c * t), x1 = static_cast<std::int16_t>((c + 1) * t);
            const std::int16_t y0 = static_cast<std::int16_t>(r * t), y1 = static_cast<std::int16_t>((r + 1) * t);
            // Indices are 16-bit, so the mesh can hold at most 65536 vertices, which is 16384
            // tiles.
            const std::uint16_t n = static_cast<std::uint16_t>(vertices.size() / 2);
            // Corner order is top left, top right, bottom left, bottom right, and
            // UpdateTexcoordBuffer must write its pairs in the same order. The second tile of the
            // first row, at 32 pixels a tile, has corners (32, 0), (64, 0), (32, 32), (64, 32) and
            // indices 4 6 5, 5 6 7.
            const std::int16_t quad[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
            vertices.insert(vertices.end(), quad, quad + 8);
            const std::uint16_t tri[6] = {n, static_cast<std::uint16_t>(n + 2), static_cast<std::uint16_t>(n + 1),
                                          static_cast<std::uint16_t>(n + 1), static_cast<std::uint16_t>(n + 2),
                                          static_cast<std::uint16_t>(n + 3)};
            indices.insert(indices.end(), tri, tri + 6);
        }
    }
    m_pVertexBuffer.reset(new GLBuffer());
    m_pVertexBuffer->SetKind(0);
    m_pVertexBuffer->Update(static_cast<std::uint32_t>(vertices.size() * sizeof(std::int16_t)), vertices.data());
    m_pVertexBuffer->UnBind();
    m_pIndexBuffer.reset(new GLBuffer());
    m_pIndexBuffer->SetKind(GLBuffer::kIndexData);
    m_pIndexBuffer->Update(static_cast<std::uint32_t>(indices.size() * sizeof(std::uint16_t)), indices.data());
    m_pIndexBuffer->UnBind();
}

void ScrollableQuad::DestroyBuffers() {
    m_pIndexBuffer.reset();
    m_pVertexBuffer.reset();
}

void ScrollableQuad::Initialize(const char* name) {
    m_Name = name ? name : "";
    CreateBuffers();
    m_TileFile.Initialize(m_Name.c_str());
    m_PictureTilesAcross = m_TileFile.GetTilesAcross();
    m_PictureTilesDown = m_TileFile.GetTilesDown();
    m_TexCoordBuffer.SetKind(1);

    // Forgets tiles of an earlier picture. The loop below puts every slot back on the free list
    // with no references, so no slot stays tied to an old key.
    m_Cache.clear();
    m_FreeList.clear();
    const std::uint32_t t = m_TileSize;
    for (std::uint32_t i = 0; i < m_SlotsDown; ++i) {
        for (std::uint32_t j = 0; j < m_SlotsAcross; ++j) {
            TileCacheEntry& slot = m_Slots[static_cast<std::size_t>(i) * m_SlotsAcross + j];
            slot.slotX = static_cast<std::uint16_t>(j * t);
            slot.slotY = static_cast<std::uint16_t>(i * t);
            slot.referenceCount = 0;
            // A quarter texel inside the slot's corner.
            slot.u = FixedPoint(slot.slotX + 0.25) / FixedPoint(m_MasterWidth);
            slot.v = FixedPoint(slot.slotY + 0.25) / FixedPoint(m_MasterHeight);
            m_FreeList.push_back(&slot);
        }
    }
    // The first slot is taken off the free list for good, so LoadTile cannot overwrite it with a
    // picture tile.
    m_pPlaceholder = m_FreeList.front();
    m_FreeList.pop_front();
    std::fill(m_ScreenTiles.begin(), m_ScreenTiles.end(), m_pPlaceholder);
    // One reference for each cell and one extra, so the count stays above zero while the mesh is
    // in use. FreeTile does not return the placeholder to the free list in any case.
    m_pPlaceholder->referenceCount = static_cast<std::int32_t>(m_ScreenTileCount + 1);
    m_CurrentRegion = PRect(-static_cast<std::int32_t>(m_ScreenTilesAcross),
                            -static_cast<std::int32_t>(m_ScreenTilesDown), 0, 0);

    // The master texture keeps the nearest sampling and clamped edges it is created with:
    // the slots' quarter-texel insets are made for point sampling, and a linear filter
    // would blur every tile and bleed neighbouring slots into its last row and column.
    const PixelFormat::ePixelFormat format = static_cast<PixelFormat::ePixelFormat>(m_TileFile.GetPixelFormat());
    m_MasterTexture.Update(static_cast<std::uint16_t>(m_MasterWidth), static_cast<std::uint16_t>(m_MasterHeight),
                           format, nullptr);
    // Opaque red in 5-5-5-1 and in 4-4-4-4.
    const std::uint16_t red = format == PixelFormat::eRGBA5551 ? 0xF801 : 0xF00F;
    // Cells outside the picture draw this red, because the placeholder's slot receives no other
    // pixels.
    std::vector<std::uint16_t> fill(static_cast<std::size_t>(m_MasterWidth) * m_MasterHeight, red);
    m_MasterTexture.UpdateSubRegion(0, 0, static_cast<std::uint16_t>(m_MasterWidth),
                                    static_cast<std::uint16_t>(m_MasterHeight), format, fill.data());
    m_MasterTexture.UpdateSubRegion(m_pPlaceholder->slotX, m_pPlaceholder->slotY, m_TileSize, m_TileSize, format,
                                    fill.data());
    UpdateTexcoordBuffer();
}

// Each call adds one reference that a later FreeTile for the same coordinates must give back. Only
// a cache miss reads the file and uploads; a hit reuses the slot that already holds the data.
TileCacheEntry* ScrollableQuad::LoadTile(std::int32_t x, std::int32_t y) {
    if (!InPicture(x, y)) {
        ++m_pPlaceholder->referenceCount;
        return m_pPlaceholder;
    }
    const std::uint32_t key = CacheKey(x, y);
    TileCacheEntry* slot = nullptr;
    std::map<std::uint32_t, TileCacheEntry*>::iterator it = m_Cache.find(key);
    if (it != m_Cache.end()) {
        slot = it->second;
    } else {
        if (m_FreeList.empty()) {
            // Only a master texture cut down to the size limit can run out of slots.
            AutomationPrintf("ScrollableQuad::LoadTile: No free slot for tile (%d,%d) [%s]", x, y, m_Name.c_str());
            ++m_pPlaceholder->referenceCount;
            return m_pPlaceholder;
        }
        // Slots are taken from the front and given back at the back, so the slot that has been
        // free longest is overwritten first.
        slot = m_FreeList.front();
        m_FreeList.pop_front();
        m_Cache[key] = slot;
        m_TileFile.LoadTile(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), m_TileBuffer.data(),
                            static_cast<std::uint32_t>(m_TileBuffer.size()));
        m_MasterTexture.UpdateSubRegion(slot->slotX, slot->slotY, m_TileSize, m_TileSize,
                                        static_cast<PixelFormat::ePixelFormat>(m_TileFile.GetPixelFormat()),
                                        m_TileBuffer.data());
        ++m_TilesUploaded;
    }
    ++slot->referenceCount;
    return slot;
}

void ScrollableQuad::FreeTile(std::int32_t x, std::int32_t y) {
    if (!InPicture(x, y)) {
        --m_pPlaceholder->referenceCount;
        return;
    }
    // Finds the slot through the key and not through the cell, so the coordinates must be the ones
    // LoadTile was given.
    std::map<std::uint32_t, TileCacheEntry*>::iterator it = m_Cache.find(CacheKey(x, y));
    if (it == m_Cache.end()) {
        // LoadTile handed out the placeholder for want of a slot.
        --m_pPlaceholder->referenceCount;
        return;
    }
    TileCacheEntry* slot = it->second;
    // Other cells may show the same data, so the slot is released only with its last reference.
    // Its key goes at the same time; otherwise a later hit would return a slot that another tile
    // has since overwritten.
    if (--slot->referenceCount <= 0) {
        slot->referenceCount = 0;
        m_FreeList.push_back(slot);
        m_Cache.erase(it);
        ++m_SlotsFreed;
    }
}

// The rectangle is in picture tiles and the cells are found relative to m_CurrentRegion, so that
// must already be the new region. An empty strip loads nothing.
void ScrollableQuad::LoadStrip(const PRect& rect) {
    for (std::int32_t y = rect.topLeft.y; y < rect.bottom; ++y) {
        for (std::int32_t x = rect.topLeft.x; x < rect.right; ++x) {
            TileCacheEntry** cell = MapCell(x - m_CurrentRegion.topLeft.x, y - m_CurrentRegion.topLeft.y);
            if (cell) *cell = LoadTile(x, y);
        }
    }
}

// Must run while m_CurrentRegion is still the old region. The placeholder put in the cell is not
// counted, because ShiftRegion or LoadStrip writes over it within the same Update.
void ScrollableQuad::UnloadStrip(const PRect& rect) {
    for (std::int32_t y = rect.topLeft.y; y < rect.bottom; ++y) {
        for (std::int32_t x = rect.topLeft.x; x < rect.right; ++x) {
            TileCacheEntry** cell = MapCell(x - m_CurrentRegion.topLeft.x, y - m_CurrentRegion.topLeft.y);
            if (!cell) continue;
            FreeTile(x, y);
            *cell = m_pPlaceholder;
        }
    }
}

void ScrollableQuad::WorldTileToScreenTile(const Point& world, Point& screen) const {
    // No range check is made. With the region starting at (9, 4), tile (12, 5) becomes cell (3,
    // 1).
    screen = Point(world.x - m_CurrentRegion.topLeft.x, world.y - m_CurrentRegion.topLeft.y);
}

void ScrollableQuad::WorldTileToScreenTile(const PRect& world, PRect& screen) const {
    screen = PRect(world.topLeft.x - m_CurrentRegion.topLeft.x, world.topLeft.y - m_CurrentRegion.topLeft.y,
                   world.right - m_CurrentRegion.topLeft.x, world.bottom - m_CurrentRegion.topLeft.y);
}

// Moves pointers only, so reference counts do not change. The region is given in old cells and
// delta is how far the view moved: for (1, 0) cell 0 takes the pointer of cell 1, then cell 1 that
// of cell 2. Going the other way would spread the last pointer over the whole row.
void ScrollableQuad::ShiftRegion(const PRect& region, const Point& delta) {
    if (region.IsEmpty()) return;
    const std::int32_t dx = delta.x, dy = delta.y;
    const std::int32_t c0 = region.topLeft.x - dx, c1 = region.right - dx;
    const std::int32_t r0 = region.topLeft.y - dy, r1 = region.bottom - dy;
    // Visit in the direction of the move, so no source is overwritten before it is copied.
    const bool colsUp = dx >= 1, rowsUp = dy >= 1;
    for (std::int32_t ri = 0; ri < r1 - r0; ++ri) {
        const std::int32_t r = rowsUp ? r0 + ri : r1 - 1 - ri;
        for (std::int32_t ci = 0; ci < c1 - c0; ++ci) {
            const std::int32_t c = colsUp ? c0 + ci : c1 - 1 - ci;
            TileCacheEntry** to = MapCell(c, r);
            TileCacheEntry** from = MapCell(c + dx, r + dy);
            if (to && from) *to = *from;
        }
    }
}

void ScrollableQuad::CalculateFractional() {
    const std::int32_t t = m_TileSize;
    std::int32_t fx = m_ScrollPosition.x.ToInt() % t;
    std::int32_t fy = m_ScrollPosition.y.ToInt() % t;
    // C++ division and remainder cut towards zero, so a negative position needs a whole tile added
    // here to match the extra tile that Update subtracts. At -5 with 32-pixel tiles this gives 27.
    // At exactly -32 it gives 32, which makes up for the tile index being one lower than needed,
    // so the two corrections must stay together.
    if (m_ScrollPosition.x.Raw() < 0) fx += t;
    if (m_ScrollPosition.y.Raw() < 0) fy += t;
    m_FractionalX = FixedPoint(-fx);
    m_FractionalY = FixedPoint(-fy);
}

void ScrollableQuad::Update() {
    if (!m_pPlaceholder) return;
    const std::int32_t t = m_TileSize;
    std::int32_t tx = m_ScrollPosition.x.ToInt() / t;
    std::int32_t ty = m_ScrollPosition.y.ToInt() / t;
    if (m_ScrollPosition.x.Raw() < 0) --tx;
    if (m_ScrollPosition.y.Raw() < 0) --ty;
    // The region starts one tile before the one at the screen's corner. At scroll 100 with
    // 32-pixel tiles tx is 3 and the region starts at 2; it stays there up to 127, and those moves
    // upload nothing.
    const PRect next(tx - 1, ty - 1, tx - 1 + static_cast<std::int32_t>(m_ScreenTilesAcross),
                     ty - 1 + static_cast<std::int32_t>(m_ScreenTilesDown));

    if (next.topLeft != m_CurrentRegion.topLeft) {
        const Point delta(next.topLeft.x - m_CurrentRegion.topLeft.x, next.topLeft.y - m_CurrentRegion.topLeft.y);
        PRect overlap, current1, current2, next1, next2;
        int currentCount = 0, nextCount = 0;
        // Both regions have the same size, so their overlap reaches a corner of each and the two
        // strips cover the rest. After one step right, a single column is freed and a single
        // column loaded.
        if (m_CurrentRegion.Intersect(next, overlap, current1, current2, next1, next2, currentCount, nextCount)) {
            // Unloading comes first so that its slots are free for LoadStrip; the master has room
            // for just one screen of distinct tiles to be counted on.
            if (currentCount > 0) UnloadStrip(current1);
            if (currentCount > 1) UnloadStrip(current2);
            PRect shifted;
            // Has to be worked out before m_CurrentRegion changes, because ShiftRegion expects
            // cells of the old region.
            WorldTileToScreenTile(overlap, shifted);
            ShiftRegion(shifted, delta);
            m_CurrentRegion = next;
            if (nextCount > 0) LoadStrip(next1);
            if (nextCount > 1) LoadStrip(next2);
        } else {
            // After a jump with no common tile the whole mesh is freed and loaded again.
            UnloadStrip(m_CurrentRegion);
            m_CurrentRegion = next;
            LoadStrip(m_CurrentRegion);
        }
        UpdateTexcoordBuffer();
    }
    CalculateFractional();
}

void ScrollableQuad::UpdateTexcoordBuffer() {
    // Together with the quarter-texel inset this ends the quad exactly on its slot's far edge: a
    // slot at 96 with 32-pixel tiles runs from 96.25 to 96.25 + 31.75 = 128, and the next slot is
    // not sampled.
    const FixedPoint span(static_cast<double>(m_TileSize) - 0.25);
    const FixedPoint du = span / FixedPoint(m_MasterWidth);
    const FixedPoint dv = span / FixedPoint(m_MasterHeight);
    for (std::uint32_t i = 0; i < m_ScreenTileCount; ++i) {
        const TileCacheEntry* slot = m_ScreenTiles[i];
        const FixedPoint u = slot ? slot->u : FixedPoint();
        const FixedPoint v = slot ? slot->v : FixedPoint();
        FixedPoint* out = &m_TexCoords[static_cast<std::size_t>(i) * 8];
        out[0] = u;
        out[1] = v;
        out[2] = u + du;
        out[3] = v;
        out[4] = u;
        out[5] = v + dv;
        out[6] = u + du;
        out[7] = v + dv;
    }
    // The size is in bytes: two 4-byte fixed-point numbers for each vertex.
    m_TexCoordBuffer.Update(m_VertexCount * 8u, m_TexCoords.data());
    m_TexCoordBuffer.UnBind();
}

void ScrollableQuad::Draw() {
    if (!m_bVisible || !m_pPlaceholder || !m_pVertexBuffer || !m_pIndexBuffer) return;
    m_MasterTexture.Bind();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
    // 0x10000 is 1.0 in 16.16 fixed point, so a colour left by earlier drawing does not tint the
    // tiles.
    glColor4x(0x10000, 0x10000, 0x10000, 0x10000);

    // The mesh starts one tile left of and above the screen; the scroll position carries
    // the camera, so the camera's transform is not used.
    glPushMatrix();
    glLoadIdentity();
    const FixedPoint t(static_cast<int>(m_TileSize));
    // Scroll 100 with 32-pixel tiles gives -4 - 32 = -36. The region's first tile, 2, starts
    // there, and tile 3 starts at -4, just across the screen's edge.
    glTranslatex((m_FractionalX - t).Raw(), (m_FractionalY - t).Raw(), m_Depth.Raw());

    // Each buffer must be bound before its pointer call, since the null pointer then means offset
    // 0 in that buffer.
    m_TexCoordBuffer.Bind();
    glTexCoordPointer(2, GL_FIXED, 0, nullptr);
    m_pVertexBuffer->Bind();
    glVertexPointer(2, GL_SHORT, 0, nullptr);
    m_pIndexBuffer->Bind();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_IndexCount), GL_UNSIGNED_SHORT, nullptr);
    // The debug quad passes arrays from memory, and with a buffer still bound GL would take their
    // addresses as offsets into it.
    m_pIndexBuffer->UnBind();
    m_pVertexBuffer->UnBind();
    m_TexCoordBuffer.UnBind();

    if (m_bDebugMasterTexture) DebugRenderMasterTexture();

    glPopMatrix();
    GLTexture::UnBind();
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// Relies on Draw having bound the master texture and enabled both client arrays. The quad's size
// is worked out once, as half the master texture, and then kept.
void ScrollableQuad::DebugRenderMasterTexture() {
    if (!m_bDebugQuadSized) {
        m_DebugQuadWidth = static_cast<std::int16_t>(m_MasterWidth / 2);
        m_DebugQuadHeight = static_cast<std::int16_t>(m_MasterHeight / 2);
        m_bDebugQuadSized = true;
    }
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glColor4x(0x10000, 0x10000, 0x10000, 0x10000);
    glPushMatrix();
    glLoadIdentity();
    // The numbers are 16.16 fixed point, so the quad's corner is at (30, 30) with z 1.
    glTranslatex(30 << 16, 30 << 16, 0x10000);
    const std::int16_t w = m_DebugQuadWidth, h = m_DebugQuadHeight;
    const std::int16_t vertices[8] = {0, 0, 0, h, w, h, w, 0};
    const GLfixed texCoords[8] = {0, 0, 0, 0x10000, 0x10000, 0x10000, 0x10000, 0};
    // The corners here run top left, bottom left, bottom right, top right, unlike the mesh, so the
    // index pattern differs too.
    const std::uint16_t indices[6] = {0, 1, 3, 3, 1, 2};
    glVertexPointer(2, GL_SHORT, 0, vertices);
    glTexCoordPointer(2, GL_FIXED, 0, texCoords);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);
    glPopMatrix();
}

} // namespace mw
