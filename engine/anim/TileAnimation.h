#ifndef MW_TILEANIMATION_H
#define MW_TILEANIMATION_H

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/AnimInfo.h"
#include "engine/anim/Animation.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace mw {

class PointSeries;
class RectSeries;
class RenderBuffer2D;
class TileAnimData;
class TileAnimFrame;

// The sprite: plays the named sequences of one TileAnimData at a frame rate and carries
// how it is shown (position and depth, flips, scale, rotation, alpha, a modulation colour
// with a timed fade, per-layer visibility, depth and alpha, and an anchor point pinned on
// the position). Game code polls the callback values of the frame just entered.
// Calls among these operations go through the virtual table, so an override also takes
// effect inside Play and Update.
class TileAnimation : public Animation, public AnimInfo {
public:
    // The frame rate new animations start with (12.0 at start-up).
    static FixedPoint DefaultFPS;
    static void SetDefaultFramesPerSecond(FixedPoint fps) { DefaultFPS = fps; }

    explicit TileAnimation(TileAnimData* data);
    ~TileAnimation() override;

    // Animation
    void Update(std::uint32_t ms) override;
    void Draw() override;
    void DrawBuffered(RenderBuffer2D& buffer) override;
    void UnloadOffscreenResources() override;
    bool IsOnScreen(const Rectangle& view) const override;
    void DrawIfOnScreen(const Rectangle& view, RenderBuffer2D& buffer) override;
    bool HitTest(const Vector2& point) const override;
    bool HitTestBounds(const Vector2& point) const override;

    virtual void SetPosition(const Vector3& position);
    virtual void SetDepth(FixedPoint z);
    virtual bool IsAnimEnded() const;
    virtual void DrawBillboarded();
    virtual Rectangle GetCellBoundingRect() const;
    virtual bool IsPointInFrameTiles(const Vector2* point) const;
    virtual void SetHFlip(bool flip);
    virtual void SetVFlip(bool flip);
    virtual bool GetHFlip() const;
    virtual bool GetVFlip() const;
    virtual void SetPlaybackForward(bool forward);
    virtual bool IsPlaybackForward() const;
    virtual std::uint16_t GetCurrentFrame() const;
    virtual std::uint16_t GetTotalFrames() const;
    virtual void SetCurrentFrame(std::uint16_t frame);
    virtual void SetScale(FixedPoint scale);
    virtual void SetHScale(FixedPoint scale);
    virtual void SetVScale(FixedPoint scale);
    virtual FixedPoint GetHScale() const;
    virtual FixedPoint GetVScale() const;
    virtual void PlayAnimSequence(std::uint32_t hash);
    virtual void RestartAnimation();
    virtual void SetXRotation(FixedPoint degrees);
    virtual void SetYRotation(FixedPoint degrees);
    virtual void SetZRotation(FixedPoint degrees);
    virtual FixedPoint GetXRotation() const;
    virtual FixedPoint GetYRotation() const;
    virtual FixedPoint GetZRotation() const;
    virtual AnimInfo* GetAnimInfo();
    void SetAlpha(FixedPoint alpha) override;
    virtual FixedPoint GetAlpha() const;
    std::uint32_t GetCallback(std::uint32_t hash) const override;
    void ClearPendingCallback(std::uint32_t hash) override;
    void SetAnchorHash(std::uint32_t hash) override;
    bool HasPoint(std::uint32_t key, int frame, std::uint32_t sequence) const override;
    bool HasPointSeries(std::uint32_t key, std::uint32_t sequence) const override;
    const PointSeries* GetPointSeries(std::uint32_t key, std::uint32_t sequence) const override;
    Vector3 GetPoint(std::uint32_t key, int frame, std::uint32_t sequence) const override;
    Vector3 GetPoint(const PointSeries* series, int frame) const override;
    virtual Vector3 GetAnimationPoint(const PointSeries* series, int frame) const;
    bool HasSequence(std::uint32_t hash) const override;
    bool HasRect(std::uint32_t key, int frame, std::uint32_t sequence) const override;
    bool HasRectSeries(std::uint32_t key, std::uint32_t sequence) const override;
    Rectangle GetRect(std::uint32_t key, int frame, std::uint32_t sequence) const override;
    Rectangle GetRect(const RectSeries* series, int frame) const override;
    virtual Rectangle GetLocalRect(std::uint32_t key, int frame, std::uint32_t sequence) const;
    virtual Rectangle GetLocalRect(const RectSeries* series, int frame) const;
    bool AnimationHasLayer(std::uint32_t hash) const override;
    void SetLayerEnabled(std::uint32_t hash, bool enabled) override;
    bool GetLayerEnabled(std::uint32_t hash) const override;
    void SetLayerDepth(std::uint32_t hash, FixedPoint depth) override;
    FixedPoint GetLayerDepth(std::uint32_t hash) const override;
    virtual void SetLayerAlpha(std::uint32_t hash, FixedPoint alpha);
    virtual FixedPoint GetLayerAlpha(std::uint32_t hash) const;
    void EnableZFlip(std::uint32_t hash, bool enabled) override;
    bool IsZFlipEnabled(std::uint32_t hash) const override;
    TileAnimData* GetTileAnimData() const override;
    virtual std::uint16_t GetCurrentSequenceIndex() const;
    virtual void SetModulationColor(const Vector3& colour);
    virtual Vector3 GetModulationColor() const;
    virtual void ModulateColor(const Vector3& from, const Vector3& to, std::uint32_t ms);
    void SetRelativeLayering(bool relative) override;
    bool GetRelativeLayering() const override;

    // Playing. A negative frame plays backward from that many frames before the end.
    void Play(std::uint32_t hash, std::int32_t frame);
    void Play(std::uint32_t hash, std::int32_t frame, bool hflip, bool vflip);
    void Play(std::uint32_t hash) { Play(hash, 0); }
    // A frame shown frozen (speed 0); the next Play runs at the speed set before.
    void Hold(std::uint32_t hash, std::int32_t frame, bool hflip, bool vflip);
    void Hold(bool hflip, bool vflip);
    void Hold(std::uint32_t hash) { Hold(hash, 0, GetHFlip(), GetVFlip()); }
    void SetLoop(bool loop) { m_bLoop = loop; }
    bool GetLoop() const { return m_bLoop; }
    void SetPlaybackSpeed(FixedPoint speed);
    FixedPoint GetPlaybackSpeed() const { return m_PlaybackSpeed; }
    void SetFramesPerSecond(FixedPoint fps);
    FixedPoint GetFramesPerSecond() const { return m_FramesPerSecond; }
    FixedPoint GetFrameDuration() const { return m_FrameDuration; }
    FixedPoint GetFrameTimer() const { return m_FrameTimer; }
    std::uint32_t GetCurrentSequenceHash() const { return m_CurrentSequenceHash; }

    // Placement; every position setter ends in SetPosition(const Vector3&).
    void SetPosition(FixedPoint x, FixedPoint y, FixedPoint z) { SetPosition(Vector3(x, y, z)); }
    void SetPosition(FixedPoint x, FixedPoint y) { SetPosition(Vector3(x, y, m_Position.z)); }
    void SetPosition(const Vector2& p) { SetPosition(Vector3(p.x, p.y, m_Position.z)); }
    const Vector3& GetWorldPosition() const { return m_WorldPosition; }

    // Anchor: the named point of every frame is pinned on the position.
    void SetAnchor(std::uint32_t hash);
    void SetAnchorEnabled(bool enabled);
    bool GetAnchorEnabled() const { return m_bAnchorEnabled; }
    std::uint32_t GetAnchorHash() const { return m_AnchorHash; }

    // Geometry between animation space (pixels of the frames) and world space.
    Vector3 VectorAnimationSpaceToWorld(const Vector3& v, int frame) const;
    Vector3 VectorWorldSpaceToAnimation(const Vector3& v, int frame) const;
    bool HitTestBounds(const Vector2& point, std::uint32_t key) const;
    bool IntersectsTileAnim(const TileAnimation& other) const;
    bool IntersectsTileAnim(const TileAnimation& other, std::uint32_t key) const;
    bool GetOverlap(const TileAnimation& other, Rectangle& out) const;

    // Drawing loops under whatever matrix or batch the caller set up.
    void InnerDraw();
    void InnerDrawBuffered(RenderBuffer2D& buffer);

    // One drawn tile: its corners in animation pixels and its texture span (16.16).
    struct TileQuad {
        int left, top, right, bottom;
        std::int32_t uLeft, vTop, uRight, vBottom;
    };

    TileAnimFrame* GetFrameHolder() const { return m_pFrameHolder.get(); }

    // Whether texture coordinates are pulled in by a quarter texel (painting clears it).
    bool m_bTexelInset = true;

protected:
    struct LayerSettings {
        std::uint32_t hash;
        FixedPoint depth;
        FixedPoint alpha;
        bool enabled;
    };

    void UpdateWorldPosition();
    void FillCallbackBuffer();
    // Sequence argument to an index: the current one for CURRENT_SEQUENCE_HASH.
    std::uint16_t ResolveSequence(std::uint32_t sequence) const;
    // Frame argument to a frame: the current one for a negative frame.
    std::uint32_t ResolveFrame(int frame) const { return frame < 0 ? m_CurrentFrame : static_cast<std::uint32_t>(frame); }
    const LayerSettings* FindLayer(std::uint32_t hash) const;
    LayerSettings* FindLayer(std::uint32_t hash);
    // Loads the current frame for drawing; false when there is nothing to draw.
    bool PrepareFrame();
    // Texture span of one tile, from a tile's texture origin: the data's texel inset,
    // pulled in a further inset on every side when texel insets are on.
    struct TileTexels {
        FixedPoint left, top, right, bottom;
    };
    TileTexels GetTileTexels(const TileAnimFrame& holder) const;
    // A tile at the origin of its texture: every tile drawn is this one moved.
    TileQuad OriginTile(const TileAnimFrame& holder) const;
    // The one walk over the loaded frame's drawn layers (enabled and not transparent) and
    // their tiles that both drawing paths share: drawer.BeginLayer(alpha, depth) with the
    // layer's clamped alpha, drawer.Tile(quad) per tile, drawer.EndLayer().
    template <typename Drawer>
    void ForEachDrawnTile(Drawer& drawer);

    // Fields in the order a frame's update and draw read them, the per-frame ones first:
    // an engine walks thousands of sprites and asks for their first bytes early.
    TileAnimData* m_pData;
    std::unique_ptr<TileAnimFrame> m_pFrameHolder;
    FixedPoint m_FrameTimer;
    FixedPoint m_PlaybackSpeed{1};
    FixedPoint m_FrameDuration;
    std::uint32_t m_FadeDuration = 0;
    std::uint16_t m_CurrentFrame = 0;
    std::uint16_t m_CurrentSequenceIndex = 0;
    std::uint16_t m_SequenceFrames = 0;  // frames of the current sequence (the data's count)
    std::uint16_t m_CallbackSlots = 0;   // the size of the two pending-callback lists
    bool m_bEnded = false;
    bool m_bRelativeLayering = true;
    bool m_bForward = true;
    bool m_bLoop = false;
    bool m_bAnchorEnabled = false;
    std::int8_t m_HFlipSign = 1;
    std::int8_t m_VFlipSign = 1;

private:
    // Beside the flags every draw reads (see IsExactType).
    mutable std::int8_t m_ExactType = -1; // -1 until asked

protected:
    Vector3 m_WorldPosition;
    const RectSeries* m_pBoundsSeries = nullptr;
    const PointSeries* m_pAnchorSeries = nullptr;
    FixedPoint m_XRotation;
    FixedPoint m_YRotation;
    FixedPoint m_ZRotation;
    FixedPoint m_HScale{1};
    FixedPoint m_VScale{1};
    FixedPoint m_Alpha{1};
    Vector3 m_ModulationColor{FixedPoint(1), FixedPoint(1), FixedPoint(1)};
    std::vector<LayerSettings> m_Layers;

private:
    // The world box of a rectangle series at a frame for a turned sprite, kept with
    // everything it was worked out from: the engine's culling asks for the bounds box of
    // every sprite every frame, and a turned sprite that neither moved nor changed frame,
    // flip, scale, turn or anchor gets the same box without its sines and cosines. Compared
    // field by field, so no setter can leave it stale. An unturned box costs less to work
    // out than the key does to compare, and is not kept.
    struct BoxKey {
        const RectSeries* series;
        const PointSeries* anchor;
        std::int32_t x, y;
        std::int32_t hScale, vScale;
        std::int32_t xTurn, yTurn, zTurn;
        std::uint16_t frame;
        std::int8_t hFlipSign, vFlipSign;
        bool operator==(const BoxKey& o) const {
            return series == o.series && anchor == o.anchor && frame == o.frame && x == o.x && y == o.y &&
                   hScale == o.hScale && vScale == o.vScale && xTurn == o.xTurn && yTurn == o.yTurn &&
                   zTurn == o.zTurn && hFlipSign == o.hFlipSign && vFlipSign == o.vFlipSign;
        }
    };
    Rectangle WorkOutRect(const RectSeries* series, int frame) const;
    // The draw of a TileAnimation itself, unturned, unflipped and unscaled (most sprites):
    // its box and tiles without the general transform.
    Rectangle PlainRect(const RectSeries* series) const;
    void DrawPlainBuffered(RenderBuffer2D& buffer);
    template <typename Owner>
    static void StepFrame(TileAnimation& s);
    // Whether this is a TileAnimation itself, no subclass: then none of the operations a
    // draw calls is overridden, the draw may call them directly, and the box key covers
    // everything the box is worked out from.
    bool IsExactType() const {
        if (m_ExactType < 0) m_ExactType = LookUpExactType();
        return m_ExactType != 0;
    }
    std::int8_t LookUpExactType() const;

protected:
    // Read when playing starts, a frame is entered or a fade or anchor is set.
    std::vector<std::uint32_t> m_PendingCallbackNames;
    std::vector<std::uint32_t> m_PendingCallbackValues;
    FixedPoint m_SavedPlaybackSpeed{1};
    FixedPoint m_FramesPerSecond;
    Vector3 m_FadeStartColor;
    Vector3 m_FadeEndColor;
    std::uint32_t m_FadeElapsed = 0;
    std::uint32_t m_CurrentSequenceHash = 0;
    std::uint32_t m_AnchorHash = 0;

private:
    // Read for turned sprites only.
    mutable BoxKey m_BoxKey{};
    mutable Rectangle m_Box;
};

} // namespace mw

#endif
