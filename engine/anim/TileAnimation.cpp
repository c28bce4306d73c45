/*
 * Plays one sequence of a shared TileAnimData and answers where its points, rectangles and tiles
 * lie. Update feeds a timer that steps the frame, and SetCurrentFrame then refills the pending
 * callbacks that GetCallback reads. A draw first runs PrepareFrame, which loads the current frame
 * into the player's holder, then walks the holder's layers, sending tiles straight to GL or into a
 * RenderBuffer2D. Drawing and world-space queries read the same flip, scale, turn and anchor
 * fields. When the object is exactly a TileAnimation, the update, culling and drawing paths skip
 * virtual calls.
 */
#include "engine/anim/TileAnimation.h"

#include <GLES/gl.h>

#include <cstring>
#include <type_traits>
#include <typeinfo>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/gl/GLTexture.h"
#include "engine/anim/PointSeries.h"
#include "engine/anim/RectSeries.h"
#include "engine/gl/RenderBuffer2D.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimFrame.h"
#include "engine/anim/VRAMAnimFrame.h"
#include "engine/math/Real.h"
#include "engine/math/SnapToPixel.h"

namespace mw {

// Read once by each player's constructor, so a change affects only the players built after it.
FixedPoint TileAnimation::DefaultFPS = FixedPoint(12);

namespace {

const FixedPoint kOne = FixedPoint::FromRaw(0x10000);
// As a raw 16.16 duration this is just under 32768 ms. It stands for rates of zero or less and
// also caps the quotient for very low rates.
const std::int32_t kNeverSteps = 0x7FFFFFFF;
// A longer gap between updates, say 5000 ms, counts as 1000 ms for both the frame timer and the
// colour fade.
const std::uint32_t kMaxUpdateMs = 1000;
// What GetLayerDepth and GetLayerAlpha answer for an unknown layer. It is a large positive number,
// so an alpha test alone does not reject such a layer; GetLayerEnabled, which is false for it, has
// to be asked as well.
const std::int32_t kNoLayerValue = 0x7FFFFFFF;

FixedPoint Clamp01(FixedPoint v) {
    if (v < FixedPoint()) return FixedPoint();
    if (v > kOne) return kOne;
    return v;
}

// A 0..1 value as a colour byte: the clamped value times 255, floored. The product of a
// clamped value fits in 32 bits.
std::uint8_t ColourByte(FixedPoint v) {
    // A value of 0.5 gives 32768 * 255 >> 16 = 127, and 1.0 gives exactly 255.
    return static_cast<std::uint8_t>((static_cast<std::uint32_t>(Clamp01(v).Raw()) * 255u) >> 16);
}

FixedPoint Signed(std::int8_t sign, FixedPoint v) { return sign < 0 ? -v : v; }

// Sines and cosines of the three turns, worked out once per transform (and only for the
// turns that are not 0, which are the only ones applied).
struct Turns {
    // The pair of a turn of 0 is not worked out, and its cosine is not 1. Users must test the
    // angle before applying its turn, as the transforms below do.
    FixedPoint sinX, cosX, sinY, cosY, sinZ, cosZ;
    Turns(FixedPoint x, FixedPoint y, FixedPoint z) {
        if (x != FixedPoint()) { sinX = mw::sin(x); cosX = mw::cos(x); }
        if (y != FixedPoint()) { sinY = mw::sin(y); cosY = mw::cos(y); }
        if (z != FixedPoint()) { sinZ = mw::sin(z); cosZ = mw::cos(z); }
    }
};

// Turn about y: x' = x cos + z sin, z' = z cos - x sin.
void TurnY(Vector3& r, FixedPoint s, FixedPoint c) {
    // The new x waits in a local because the line for z still needs the old one. TurnX and TurnZ
    // hold back their first result for the same reason.
    const FixedPoint x = r.x * c + r.z * s;
    r.z = r.z * c - r.x * s;
    r.x = x;
}

// Turn about x: y' = y cos - z sin, z' = z cos + y sin.
void TurnX(Vector3& r, FixedPoint s, FixedPoint c) {
    const FixedPoint y = r.y * c - r.z * s;
    r.z = r.z * c + r.y * s;
    r.y = y;
}

// Turn about z: x' = x cos - y sin, y' = y cos + x sin.
void TurnZ(Vector3& r, FixedPoint s, FixedPoint c) {
    const FixedPoint x = r.x * c - r.y * s;
    r.y = r.y * c + r.x * s;
    r.x = x;
}

// Immediate-path arrays shared by every tile animation: one run of up to 2048 tiles.
const unsigned kRunTiles = 2048;
// Static, so one immediate draw at a time may use them. glDrawArrays has read client arrays by the
// time it returns, which is why DrawRun can let the next run overwrite them.
GLfixed s_TexCoords[kRunTiles * 6 * 2];
GLshort s_Vertices[kRunTiles * 6 * 2];

// Keeps the low 16 bits, so a coordinate outside the GLshort range wraps: 40000 becomes -25536.
GLshort Short(int v) { return static_cast<GLshort>(static_cast<std::uint16_t>(v)); }

} // namespace

// The data pointer is kept, not owned, and must not be null. The holder is owned and may be null;
// such a player still keeps time and answers points and rectangles, but PrepareFrame refuses to
// draw it.
TileAnimation::TileAnimation(TileAnimData* data) : m_pData(data), m_pFrameHolder(data->GetNewFrameHolder()) {
    m_pDrawMemory = m_pFrameHolder.get();
    SetFramesPerSecond(DefaultFPS);
    SetPlaybackSpeed(kOne);
    // Sized once for all sequences. FillCallbackBuffer zeroes the slots the current sequence does
    // not use, and series beyond this count are not looked at.
    const std::uint16_t slots = m_pData->GetMaxCallbackSeriesCount();
    m_PendingCallbackNames.assign(slots, 0u);
    m_PendingCallbackValues.assign(slots, 0u);
    m_CallbackSlots = slots;
    m_SequenceFrames = m_pData->GetSequenceFrameCount(m_CurrentSequenceIndex);
    m_Layers.reserve(m_pData->GetNumLayers());
    for (std::uint32_t i = 0; i < m_pData->GetNumLayers(); ++i) {
        const AnimFile::LayerEntry* entry = m_pData->GetLayerEntry(static_cast<std::uint16_t>(i));
        // Each player has its own copy of the layer settings, starting with the control file's
        // depth, full alpha and enabled, so changing a layer here leaves other players of the same
        // data alone.
        m_Layers.push_back(LayerSettings{entry->hash, entry->depth, kOne, true});
    }
    // Filled once: the settings stay where they are.
    m_pMoreDrawMemory = m_Layers.empty() ? nullptr : m_Layers.data();
}

TileAnimation::~TileAnimation() {}

// ---------------------------------------------------------------------------------------
// Playing

void TileAnimation::SetFramesPerSecond(FixedPoint fps) {
    m_FramesPerSecond = fps;
    // Such a rate has no frame length. Returning here also keeps a raw fps of 0 out of the
    // division below.
    if (fps <= FixedPoint()) {
        m_FrameDuration = FixedPoint::FromRaw(kNeverSteps);
        return;
    }
    // 1000 / fps, saturated: a rate below about 0.0153 would wrap the quotient, and a
    // wrapped duration of 0 would divide by zero in Update.
    const std::int64_t quotient = ((static_cast<std::int64_t>(1000) << 32) / fps.Raw());
    // At 12 frames a second fps.Raw() is 786432 and the quotient is 5461333, about 83.33 ms in
    // 16.16.
    m_FrameDuration = FixedPoint::FromRaw(quotient > kNeverSteps ? kNeverSteps : static_cast<std::int32_t>(quotient));
}

void TileAnimation::SetPlaybackSpeed(FixedPoint speed) {
    m_PlaybackSpeed = speed;
    // Kept twice because Hold zeroes only m_PlaybackSpeed; the next Play takes the speed back from
    // here. The direction comes from m_bForward, not from the sign of the speed.
    m_SavedPlaybackSpeed = speed;
}

void TileAnimation::Play(std::uint32_t hash, std::int32_t frame) {
    // Kept as asked for, so that Hold without a hash can replay it. A hash the data does not know
    // plays sequence 0, since that is what the index look-up answers.
    m_CurrentSequenceHash = hash;
    const std::int64_t n = m_pData->GetSequenceFrameCount(m_pData->GetSequenceIndexByName(hash));
    // Frames wrap round the sequence, and negative ones count back from its end. With 10 frames,
    // 12 starts at 2, -1 at 9, -10 at 0 and -13 at 7. A negative frame also makes the sequence
    // play backwards.
    std::int64_t start = 0;
    // A sequence without frames starts (and stays) at frame 0.
    if (n > 0) start = frame >= 0 ? frame % n : (n - ((-static_cast<std::int64_t>(frame)) % n)) % n;
    SetPlaybackForward(frame >= 0);
    if (m_bAnchorEnabled) m_pAnchorSeries = GetPointSeries(m_AnchorHash, hash);
    // Has to come before PlayAnimSequence: after a Hold the speed is 0, and FillCallbackBuffer
    // returns early at speed 0, which would leave the old callbacks in their slots.
    m_PlaybackSpeed = m_SavedPlaybackSpeed;
    PlayAnimSequence(hash);
    // PlayAnimSequence has put the frame at 0 and filled the callbacks for it; this moves to the
    // wanted frame and fills them again.
    SetCurrentFrame(static_cast<std::uint16_t>(start));
}

void TileAnimation::Play(std::uint32_t hash, std::int32_t frame, bool hflip, bool vflip) {
    Play(hash, frame);
    // The flips follow Play so that the world position they work out uses the new sequence's
    // anchor point at the new frame.
    SetHFlip(hflip);
    SetVFlip(vflip);
}

void TileAnimation::Hold(std::uint32_t hash, std::int32_t frame, bool hflip, bool vflip) {
    Play(hash, frame, hflip, vflip);
    // Zeroed after Play, which restores the saved speed. From here on Update adds nothing to the
    // timer, so the frame stands still, and GetCallback answers 0. A running colour fade goes on,
    // as it does not use the speed.
    m_PlaybackSpeed = FixedPoint();
}

// The current frame is not negative, so the Play inside also sets the direction to forward.
void TileAnimation::Hold(bool hflip, bool vflip) { Hold(m_CurrentSequenceHash, GetCurrentFrame(), hflip, vflip); }

// Switches to a sequence at its frame 0 and looks up what depends on it. The index must be set
// before the look-ups, because CURRENT_SEQUENCE_HASH resolves through m_CurrentSequenceIndex.
void TileAnimation::PlayAnimSequence(std::uint32_t hash) {
    m_CurrentFrame = 0;
    m_CurrentSequenceIndex = m_pData->GetSequenceIndexByName(hash);
    m_SequenceFrames = m_pData->GetSequenceFrameCount(m_CurrentSequenceIndex);
    // The series is kept so that culling and overlap tests need no search by hash on each call. It
    // is null when the sequence has none.
    m_pBoundsSeries = HasRectSeries(BOUNDS_RECT_SERIES_HASH, CURRENT_SEQUENCE_HASH)
                          ? m_pData->GetRectSeries(m_CurrentSequenceIndex, BOUNDS_RECT_SERIES_HASH)
                          : nullptr;
    // The anchor is remembered by hash because each sequence has its own series for it. A sequence
    // without one leaves null here, which GetAnimationPoint answers with (0, 0).
    m_pAnchorSeries = m_AnchorHash ? m_pData->GetPointSeries(m_CurrentSequenceIndex, m_AnchorHash) : nullptr;
    m_bEnded = false;
    // Time left over from the sequence before is dropped, so the first frame gets its full
    // duration.
    m_FrameTimer = FixedPoint();
    FillCallbackBuffer();
}

// Takes the frame as given, with no range check; Play and StepFrame wrap theirs beforehand.
// Clearing m_bEnded lets a sequence that had run out carry on from the new frame.
void TileAnimation::SetCurrentFrame(std::uint16_t frame) {
    m_bEnded = false;
    m_CurrentFrame = frame;
    FillCallbackBuffer();
}

// Only the frame goes back to 0; the timer, the speed and the direction stay as they are.
void TileAnimation::RestartAnimation() { SetCurrentFrame(0); }

void TileAnimation::SetPlaybackForward(bool forward) { m_bForward = forward; }
bool TileAnimation::IsPlaybackForward() const { return m_bForward; }
bool TileAnimation::IsAnimEnded() const { return m_bEnded; }
std::uint16_t TileAnimation::GetCurrentFrame() const { return m_CurrentFrame; }
std::uint16_t TileAnimation::GetTotalFrames() const { return m_SequenceFrames; }
std::uint16_t TileAnimation::GetCurrentSequenceIndex() const { return m_CurrentSequenceIndex; }

void TileAnimation::FillCallbackBuffer() {
    // The slot count sits with the per-frame fields: most sprites have none, and the lists
    // are not read then.
    if (m_PlaybackSpeed == FixedPoint() || m_CallbackSlots == 0) return;
    const std::uint16_t k = m_pData->GetSequenceEntry(m_CurrentSequenceIndex)->callbackSeriesCount;
    // Slots past the sequence's own series are cleared, so that a name left by the previous
    // sequence cannot be found by GetCallback.
    for (std::size_t i = 0; i < m_PendingCallbackNames.size(); ++i) {
        const std::uint16_t slot = static_cast<std::uint16_t>(i);
        m_PendingCallbackNames[i] = i < k ? m_pData->GetCallbackName(m_CurrentSequenceIndex, slot) : 0u;
        m_PendingCallbackValues[i] = i < k ? m_pData->GetCallbackValue(m_CurrentSequenceIndex, slot, m_CurrentFrame) : 0u;
    }
}

// Reading does not use a callback up: the same value is answered until the frame is set again or
// ClearPendingCallback removes it. With several slots of one name, the first counts.
std::uint32_t TileAnimation::GetCallback(std::uint32_t hash) const {
    if (m_PlaybackSpeed == FixedPoint()) return 0;
    for (std::size_t i = 0; i < m_PendingCallbackNames.size(); ++i)
        if (m_PendingCallbackNames[i] == hash) return m_PendingCallbackValues[i];
    return 0;
}

// Clears each slot with that name, not just the first, so GetCallback cannot fall through to a
// second one. The next SetCurrentFrame fills the slots afresh.
void TileAnimation::ClearPendingCallback(std::uint32_t hash) {
    for (std::size_t i = 0; i < m_PendingCallbackNames.size(); ++i) {
        if (m_PendingCallbackNames[i] == hash) {
            m_PendingCallbackNames[i] = 0;
            m_PendingCallbackValues[i] = 0;
        }
    }
}

// One frame step of an update. Through the virtual table unless the sprite is known to be
// a TileAnimation itself (Owner = TileAnimation), whose own operations are then called
// directly: the same calls, without the look-ups.
template <typename Owner>
void TileAnimation::StepFrame(TileAnimation& s) {
    const bool direct = std::is_same<Owner, TileAnimation>::value;
    // Taken as int so that an empty sequence gives count - 1 = -1. Playing forwards from frame 0
    // then goes to the loop or end branch instead of stepping to frame 1.
    const int count = direct ? s.TileAnimation::GetTotalFrames() : s.GetTotalFrames();
    const int frame = direct ? s.TileAnimation::GetCurrentFrame() : s.GetCurrentFrame();
    const bool forward = direct ? s.TileAnimation::IsPlaybackForward() : s.IsPlaybackForward();
    // Stays -1 when a sequence that does not loop has run out. The frame is then left alone,
    // because SetCurrentFrame would clear the m_bEnded just set.
    int next = -1;
    if (forward) {
        if (frame < count - 1) next = frame + 1;
        else if (s.m_bLoop) next = 0;
        else s.m_bEnded = true;
    } else {
        // Backwards, a loop goes from frame 0 to the last one: with 10 frames, from 0 to 9.
        if (frame > 0) next = frame - 1;
        else if (s.m_bLoop) next = count > 0 ? count - 1 : 0;
        else s.m_bEnded = true;
    }
    if (next < 0) return;
    if (direct) s.TileAnimation::SetCurrentFrame(static_cast<std::uint16_t>(next));
    else s.SetCurrentFrame(static_cast<std::uint16_t>(next));
}

void TileAnimation::Update(std::uint32_t ms) {
    const std::uint32_t dt = ms > kMaxUpdateMs ? kMaxUpdateMs : ms;
    // Whole milliseconds times the 16.16 speed is already a 16.16 count of milliseconds.
    m_FrameTimer = FixedPoint::FromRaw(WrapTo32(static_cast<std::int64_t>(m_FrameTimer.Raw()) +
                                                static_cast<std::int64_t>(dt) * m_PlaybackSpeed.Raw()));
    // The timer may be well past one duration here, but only one frame is stepped, so a slow
    // update delays the animation and does not skip frames.
    if (m_FrameTimer >= m_FrameDuration) {
        if (IsExactType()) StepFrame<TileAnimation>(*this);
        else StepFrame<Animation>(*this);
        // Time beyond one frame is dropped: one step per update at most. The duration is
        // never 0 (SetFramesPerSecond saturates it), so the remainder is defined; less than
        // two durations over, it is one subtraction.
        const std::int32_t t = m_FrameTimer.Raw(), d = m_FrameDuration.Raw();
        // With a duration of 83.33 ms, a timer of 100 leaves 16.67 by subtraction, and one of 200
        // leaves 33.33 by remainder. As t is at least d here, t - d cannot overflow once d is
        // known to be positive.
        m_FrameTimer = FixedPoint::FromRaw(d > 0 && t - d < d ? t - d : t % d);
        // The new frame may have its anchor point elsewhere, which moves the world position
        // although m_Position has not changed.
        UpdateWorldPosition();
    }

    // A duration of 0 means no fade is running. The 64-bit shift is needed because an elapsed time
    // of 65536 ms or more would not fit in 32 bits once shifted.
    if (m_FadeDuration != 0) {
        const std::uint64_t t64 = (static_cast<std::uint64_t>(m_FadeElapsed) << 16) / m_FadeDuration;
        // The end colour is copied, not blended, so the fade finishes on exactly that colour
        // without rounding.
        if (t64 >= 0x10000u) {
            m_FadeDuration = 0;
            m_ModulationColor = m_FadeEndColor;
        } else {
            const FixedPoint t = FixedPoint::FromRaw(static_cast<std::int32_t>(t64));
            const FixedPoint u = kOne - t;
            m_ModulationColor = Vector3(m_FadeStartColor.x * u + m_FadeEndColor.x * t,
                                        m_FadeStartColor.y * u + m_FadeEndColor.y * t,
                                        m_FadeStartColor.z * u + m_FadeEndColor.z * t);
            // Time is added after the blend, so the first update shows the start colour itself. A
            // 500 ms fade updated each 100 ms shows 0, 0.2, 0.4, 0.6 and 0.8 of the way, and the
            // end colour on the sixth update.
            m_FadeElapsed += dt;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Placement, flips, scale, rotation, anchor

void TileAnimation::SetPosition(const Vector3& position) {
    m_Position = position;
    UpdateWorldPosition();
}

void TileAnimation::SetDepth(FixedPoint z) { SetPosition(Vector3(m_Position.x, m_Position.y, z)); }

void TileAnimation::UpdateWorldPosition() {
    if (!m_bAnchorEnabled) {
        m_WorldPosition = m_Position;
        return;
    }
    const Vector3 a = GetAnimationPoint(m_pAnchorSeries, m_CurrentFrame);
    // The world position is where the frame's own origin lands when unscaled and unturned. At
    // (100, 50) with an anchor point at (8, 16) it is (92, 34); with a horizontal flip the anchor
    // lies on the other side and x becomes 108.
    m_WorldPosition.x = m_Position.x - Signed(m_HFlipSign, a.x);
    m_WorldPosition.y = m_Position.y - Signed(m_VFlipSign, a.y);
}

void TileAnimation::SetAnchor(std::uint32_t hash) {
    // GetAnimInfo answers this object here; the test serves subclasses that answer null.
    if (!GetAnimInfo()) {
        m_bAnchorEnabled = false;
        return;
    }
    // The point must exist in the current sequence. If it does not, the hash is forgotten as well,
    // so a later sequence that has the point does not bring the anchor back.
    m_pAnchorSeries = GetPointSeries(hash, CURRENT_SEQUENCE_HASH);
    if (m_pAnchorSeries) {
        SetAnchorHash(hash);
        m_bAnchorEnabled = true;
    } else {
        m_bAnchorEnabled = false;
        SetAnchorHash(0);
    }
    UpdateWorldPosition();
}

void TileAnimation::SetAnchorEnabled(bool enabled) {
    // Can switch an anchor back on only while SetAnchor's hash is still held; without one,
    // anchoring stays off.
    m_bAnchorEnabled = enabled && m_AnchorHash != 0;
    UpdateWorldPosition();
}

void TileAnimation::SetAnchorHash(std::uint32_t hash) { m_AnchorHash = hash; }

void TileAnimation::SetHFlip(bool flip) {
    // Held as -1 or 1 for Signed. The anchor offset changes side with the flip, hence the new
    // world position.
    m_HFlipSign = flip ? -1 : 1;
    UpdateWorldPosition();
}

void TileAnimation::SetVFlip(bool flip) {
    m_VFlipSign = flip ? -1 : 1;
    UpdateWorldPosition();
}

bool TileAnimation::GetHFlip() const { return m_HFlipSign < 0; }
bool TileAnimation::GetVFlip() const { return m_VFlipSign < 0; }

void TileAnimation::SetScale(FixedPoint scale) {
    // No UpdateWorldPosition is needed after a change of scale or turn: the world position holds
    // the plain anchor offset, and the transforms apply scale and turns themselves.
    m_HScale = scale;
    m_VScale = scale;
}
void TileAnimation::SetHScale(FixedPoint scale) { m_HScale = scale; }
void TileAnimation::SetVScale(FixedPoint scale) { m_VScale = scale; }
FixedPoint TileAnimation::GetHScale() const { return m_HScale; }
FixedPoint TileAnimation::GetVScale() const { return m_VScale; }
void TileAnimation::SetXRotation(FixedPoint degrees) { m_XRotation = degrees; }
void TileAnimation::SetYRotation(FixedPoint degrees) { m_YRotation = degrees; }
void TileAnimation::SetZRotation(FixedPoint degrees) { m_ZRotation = degrees; }
FixedPoint TileAnimation::GetXRotation() const { return m_XRotation; }
FixedPoint TileAnimation::GetYRotation() const { return m_YRotation; }
FixedPoint TileAnimation::GetZRotation() const { return m_ZRotation; }
AnimInfo* TileAnimation::GetAnimInfo() { return this; }

// ---------------------------------------------------------------------------------------
// Appearance and layers

void TileAnimation::SetAlpha(FixedPoint alpha) { m_Alpha = alpha; }
FixedPoint TileAnimation::GetAlpha() const { return m_Alpha; }
// While a fade runs, its next update overwrites a colour set here.
void TileAnimation::SetModulationColor(const Vector3& colour) { m_ModulationColor = colour; }
Vector3 TileAnimation::GetModulationColor() const { return m_ModulationColor; }

// Starts a fade that Update carries out; the shown colour does not change until then. With ms at 0
// no fade runs and neither colour is applied.
void TileAnimation::ModulateColor(const Vector3& from, const Vector3& to, std::uint32_t ms) {
    m_FadeStartColor = from;
    m_FadeEndColor = to;
    m_FadeElapsed = 0;
    m_FadeDuration = ms;
}

void TileAnimation::SetRelativeLayering(bool relative) { m_bRelativeLayering = relative; }
bool TileAnimation::GetRelativeLayering() const { return m_bRelativeLayering; }

// The pointer leads into m_Layers and stays valid for the player's life, as the list is filled
// only in the constructor. If two layers share a hash, the first one is used.
const TileAnimation::LayerSettings* TileAnimation::FindLayer(std::uint32_t hash) const {
    for (const LayerSettings& l : m_Layers)
        if (l.hash == hash) return &l;
    return nullptr;
}

TileAnimation::LayerSettings* TileAnimation::FindLayer(std::uint32_t hash) {
    for (LayerSettings& l : m_Layers)
        if (l.hash == hash) return &l;
    return nullptr;
}

bool TileAnimation::AnimationHasLayer(std::uint32_t hash) const {
    // The 32-bit argument selects the look-up by hash; the 16-bit overload of GetLayerEntry takes
    // an index.
    return m_pData->GetLayerEntry(static_cast<std::uint32_t>(hash)) != nullptr;
}

void TileAnimation::SetLayerEnabled(std::uint32_t hash, bool enabled) {
    // An unknown layer is ignored here and in the other layer setters.
    if (LayerSettings* l = FindLayer(hash)) l->enabled = enabled;
}

bool TileAnimation::GetLayerEnabled(std::uint32_t hash) const {
    const LayerSettings* l = FindLayer(hash);
    return l && l->enabled;
}

void TileAnimation::SetLayerDepth(std::uint32_t hash, FixedPoint depth) {
    if (LayerSettings* l = FindLayer(hash)) l->depth = depth;
}

FixedPoint TileAnimation::GetLayerDepth(std::uint32_t hash) const {
    const LayerSettings* l = FindLayer(hash);
    return l ? l->depth : FixedPoint::FromRaw(kNoLayerValue);
}

void TileAnimation::SetLayerAlpha(std::uint32_t hash, FixedPoint alpha) {
    if (LayerSettings* l = FindLayer(hash)) l->alpha = alpha;
}

FixedPoint TileAnimation::GetLayerAlpha(std::uint32_t hash) const {
    const LayerSettings* l = FindLayer(hash);
    return l ? l->alpha : FixedPoint::FromRaw(kNoLayerValue);
}

void TileAnimation::EnableZFlip(std::uint32_t, bool) {}
bool TileAnimation::IsZFlipEnabled(std::uint32_t) const { return false; }
TileAnimData* TileAnimation::GetTileAnimData() const { return m_pData; }
bool TileAnimation::HasSequence(std::uint32_t hash) const { return m_pData->HasSequence(hash); }

void TileAnimation::UnloadOffscreenResources() {
    if (m_pFrameHolder) m_pFrameHolder->UnloadOffscreenResources();
}

// ---------------------------------------------------------------------------------------
// Points and rectangles

std::uint16_t TileAnimation::ResolveSequence(std::uint32_t sequence) const {
    // An unknown name resolves to sequence 0, so a query for it is answered from the first
    // sequence.
    return sequence == CURRENT_SEQUENCE_HASH ? m_CurrentSequenceIndex : m_pData->GetSequenceIndexByName(sequence);
}

const PointSeries* TileAnimation::GetPointSeries(std::uint32_t key, std::uint32_t sequence) const {
    return m_pData->GetPointSeries(ResolveSequence(sequence), key);
}

bool TileAnimation::HasPointSeries(std::uint32_t key, std::uint32_t sequence) const {
    return GetPointSeries(key, sequence) != nullptr;
}

bool TileAnimation::HasPoint(std::uint32_t key, int frame, std::uint32_t sequence) const {
    const PointSeries* series = GetPointSeries(key, sequence);
    if (!series) return false;
    const PointSeries::Point p = series->GetPoint(ResolveFrame(frame));
    // A point is missing only when both coordinates are those of NIL; one matching coordinate is
    // still a real point.
    return p.x != PointSeries::NIL.x || p.y != PointSeries::NIL.y;
}

// The point in the frame's own pixels, before flips, scale or position; frame -1 is the current
// one. A missing series or point answers (0, 0, 0), so an anchor that is not there moves nothing.
Vector3 TileAnimation::GetAnimationPoint(const PointSeries* series, int frame) const {
    if (!series) return Vector3();
    const PointSeries::Point p = series->GetPoint(ResolveFrame(frame));
    if (PointSeries::IsNil(p)) return Vector3();
    return Vector3(FixedPoint(static_cast<int>(p.x)), FixedPoint(static_cast<int>(p.y)), FixedPoint());
}

// Answers in world space. A missing point answers (0, 0, 0), not the sprite's position, so a
// caller that must tell the two apart asks HasPoint first.
Vector3 TileAnimation::GetPoint(const PointSeries* series, int frame) const {
    if (!series) return Vector3();
    const PointSeries::Point p = series->GetPoint(ResolveFrame(frame));
    if (PointSeries::IsNil(p)) return Vector3();
    return VectorAnimationSpaceToWorld(
        Vector3(FixedPoint(static_cast<int>(p.x)), FixedPoint(static_cast<int>(p.y)), GetDepth()), -1);
}

Vector3 TileAnimation::GetPoint(std::uint32_t key, int frame, std::uint32_t sequence) const {
    return GetPoint(GetPointSeries(key, sequence), frame);
}

bool TileAnimation::HasRectSeries(std::uint32_t key, std::uint32_t sequence) const {
    return m_pData->GetRectSeries(ResolveSequence(sequence), key) != nullptr;
}

bool TileAnimation::HasRect(std::uint32_t key, int frame, std::uint32_t sequence) const {
    const RectSeries* series = m_pData->GetRectSeries(ResolveSequence(sequence), key);
    if (!series) return false;
    const RectSeries::Rect r = series->GetRect(ResolveFrame(frame));
    // A rectangle of no width counts as absent, whatever its height.
    return r.left != r.right;
}

// The rectangle as stored, in the frame's own pixels: no flip, scale, turn or position is applied,
// unlike GetRect.
Rectangle TileAnimation::GetLocalRect(const RectSeries* series, int frame) const {
    if (!series) return Rectangle();
    const RectSeries::Rect r = series->GetRect(ResolveFrame(frame));
    if (RectSeries::IsNil(r)) return Rectangle();
    return Rectangle(FixedPoint(static_cast<int>(r.left)), FixedPoint(static_cast<int>(r.top)),
                     FixedPoint(static_cast<int>(r.right)), FixedPoint(static_cast<int>(r.bottom)));
}

Rectangle TileAnimation::GetLocalRect(std::uint32_t key, int frame, std::uint32_t sequence) const {
    return GetLocalRect(m_pData->GetRectSeries(ResolveSequence(sequence), key), frame);
}

// Must not be asked while a base constructor runs: typeid then names the class under construction,
// and a subclass would pass for a plain TileAnimation.
std::int8_t TileAnimation::LookUpExactType() const { return typeid(*this) == typeid(TileAnimation) ? 1 : 0; }

Rectangle TileAnimation::GetRect(const RectSeries* series, int frame) const {
    if (!series) return Rectangle();
    // A subclass may answer GetAnimationPoint its own way, which no key covers.
    const std::uint32_t f = ResolveFrame(frame);
    // Only turned sprites use the remembered box, since the others need no sines and just two
    // values per axis. A frame above 0xFFFF would not fit the key's 16-bit field and is worked out
    // directly.
    if (!IsExactType() || f > 0xFFFFu ||
        (m_XRotation == FixedPoint() && m_YRotation == FixedPoint() && m_ZRotation == FixedPoint()))
        return WorkOutRect(series, frame);
    // Holds whatever WorkOutRect reads for a turned box. A new field that affects the transform
    // has to be added here too, or GetRect goes on answering the old box after it changes.
    const BoxKey key{series,
                     m_pAnchorSeries,
                     m_WorldPosition.x.Raw(),
                     m_WorldPosition.y.Raw(),
                     m_HScale.Raw(),
                     m_VScale.Raw(),
                     m_XRotation.Raw(),
                     m_YRotation.Raw(),
                     m_ZRotation.Raw(),
                     static_cast<std::uint16_t>(f),
                     m_HFlipSign,
                     m_VFlipSign};
    // One box is remembered, so asking for two different series in turn works each out again.
    if (key == m_BoxKey) return m_Box;
    const Rectangle box = WorkOutRect(series, frame);
    m_Box = box;
    m_BoxKey = key;
    return box;
}

// The series must not be null; GetRect checks it beforehand. The answer is upright in world space,
// and a nil rectangle gives an empty one.
Rectangle TileAnimation::WorkOutRect(const RectSeries* series, int frame) const {
    const RectSeries::Rect r = series->GetRect(ResolveFrame(frame));
    if (RectSeries::IsNil(r)) return Rectangle();
    const FixedPoint l(static_cast<int>(r.left)), t(static_cast<int>(r.top)), rt(static_cast<int>(r.right)),
        b(static_cast<int>(r.bottom));
    if (m_XRotation == FixedPoint() && m_YRotation == FixedPoint() && m_ZRotation == FixedPoint()) {
        // Unturned, a corner's x depends on its x alone and its y on its y: two of each
        // give the same box as the four corners. The steps are those of
        // VectorAnimationSpaceToWorld, with the anchor looked up once: this runs for every
        // sprite of an engine every frame (culling). Unscaled, the anchor is taken away and
        // added back unchanged (wrapping sums), so a TileAnimation itself does not look it up.
        const bool scaled = m_HScale != kOne || m_VScale != kOne;
        const Vector3 a = scaled || !IsExactType() ? GetAnimationPoint(m_pAnchorSeries, frame) : Vector3();
        const FixedPoint ax = Signed(m_HFlipSign, a.x), ay = Signed(m_VFlipSign, a.y);
        FixedPoint x0 = Signed(m_HFlipSign, l) - ax, x1 = Signed(m_HFlipSign, rt) - ax;
        FixedPoint y0 = Signed(m_VFlipSign, t) - ay, y1 = Signed(m_VFlipSign, b) - ay;
        if (m_HScale != kOne) {
            x0 = x0 * m_HScale;
            x1 = x1 * m_HScale;
        }
        if (m_VScale != kOne) {
            y0 = y0 * m_VScale;
            y1 = y1 * m_VScale;
        }
        // At x 100 with an anchor at 8 the world x is 92. At scale 2, an edge at 2 becomes (2 - 8)
        // * 2 = -12, and adding 8 and 92 puts it at 88; an edge at 10 lands at 104.
        x0 = x0 + ax + m_WorldPosition.x;
        x1 = x1 + ax + m_WorldPosition.x;
        y0 = y0 + ay + m_WorldPosition.y;
        y1 = y1 + ay + m_WorldPosition.y;
        // A flip swaps the sides: edges at 2 and 10 become -2 and -10, so the smaller of each pair
        // is picked as left or top to keep the box in order.
        return Rectangle(x0 < x1 ? x0 : x1, y0 < y1 ? y0 : y1, x0 > x1 ? x0 : x1, y0 > y1 ? y0 : y1);
    }
    const Vector3 corners[4] = {Vector3(l, t, FixedPoint()), Vector3(rt, t, FixedPoint()), Vector3(l, b, FixedPoint()),
                                Vector3(rt, b, FixedPoint())};
    // Starts inside out, so the first corner sets all four sides. A turned rectangle gets the
    // upright box round its corners: a 10 by 10 square turned 45 degrees about z gives one about
    // 14.14 wide.
    Rectangle box(FixedPoint::FromRaw(INT32_MAX), FixedPoint::FromRaw(INT32_MAX), FixedPoint::FromRaw(INT32_MIN),
                  FixedPoint::FromRaw(INT32_MIN));
    for (const Vector3& c : corners) {
        const Vector3 w = VectorAnimationSpaceToWorld(c, frame);
        if (w.x < box.left) box.left = w.x;
        if (w.y < box.top) box.top = w.y;
        if (w.x > box.right) box.right = w.x;
        if (w.y > box.bottom) box.bottom = w.y;
    }
    return box;
}

Rectangle TileAnimation::GetRect(std::uint32_t key, int frame, std::uint32_t sequence) const {
    return GetRect(m_pData->GetRectSeries(ResolveSequence(sequence), key), frame);
}

Rectangle TileAnimation::GetCellBoundingRect() const {
    if (m_pBoundsSeries) return GetRect(m_pBoundsSeries, -1);
    // Without a bounds series the sprite counts as a box one unit wide and high at its position.
    return Rectangle(m_Position.x, m_Position.y, m_Position.x + kOne, m_Position.y + kOne);
}

Vector3 TileAnimation::VectorAnimationSpaceToWorld(const Vector3& v, int frame) const {
    // The z turn is negated as in BufferedTiles, so that queries and batched tiles turn the same
    // way.
    const Turns turns(m_XRotation, m_YRotation, -m_ZRotation);
    Vector3 r(Signed(m_HFlipSign, v.x), Signed(m_VFlipSign, v.y), v.z);
    const Vector3 a = GetAnimationPoint(m_pAnchorSeries, frame);
    const Vector3 anchor(Signed(m_HFlipSign, a.x), Signed(m_VFlipSign, a.y), FixedPoint());
    // Scale and turns work about the anchor, so it is taken away first and added back at the end.
    // With anchoring on, anchor plus world position is m_Position, which is therefore where the
    // anchor point stays.
    r -= anchor;
    if (m_HScale != kOne) r.x = r.x * m_HScale;
    if (m_VScale != kOne) r.y = r.y * m_VScale;
    if (m_YRotation != FixedPoint()) TurnY(r, turns.sinY, turns.cosY);
    if (m_XRotation != FixedPoint()) TurnX(r, turns.sinX, turns.cosX);
    if (m_ZRotation != FixedPoint()) TurnZ(r, turns.sinZ, turns.cosZ);
    return r + anchor + m_WorldPosition;
}

Vector3 TileAnimation::VectorWorldSpaceToAnimation(const Vector3& v, int frame) const {
    // The angles have the opposite signs to those of VectorAnimationSpaceToWorld, and the turns
    // below are applied z, x, y where that method has y, x, z.
    const Turns turns(-m_XRotation, -m_YRotation, m_ZRotation);
    const Vector3 a = GetAnimationPoint(m_pAnchorSeries, frame);
    const Vector3 anchor(Signed(m_HFlipSign, a.x), Signed(m_VFlipSign, a.y), FixedPoint());
    Vector3 r = v - m_WorldPosition - anchor;
    // A scale of 0 flattens an axis and cannot be divided out, so the coordinate is set to 0,
    // level with the anchor.
    if (m_HScale == FixedPoint()) r.x = FixedPoint();
    else if (m_HScale != kOne) r.x = r.x / m_HScale;
    if (m_VScale == FixedPoint()) r.y = FixedPoint();
    else if (m_VScale != kOne) r.y = r.y / m_VScale;
    if (m_ZRotation != FixedPoint()) TurnZ(r, turns.sinZ, turns.cosZ);
    if (m_XRotation != FixedPoint()) TurnX(r, turns.sinX, turns.cosX);
    if (m_YRotation != FixedPoint()) TurnY(r, turns.sinY, turns.cosY);
    r += anchor;
    // The flips come last because they were first on the way out; negating twice gives the value
    // back.
    return Vector3(Signed(m_HFlipSign, r.x), Signed(m_VFlipSign, r.y), r.z);
}

// ---------------------------------------------------------------------------------------
// Hit tests and overlap

namespace {

// All four edges belong to the box, so a point exactly on the right or bottom edge is inside.
bool Contains(const Rectangle& b, const Vector2& p) {
    return b.left <= p.x && p.x <= b.right && b.top <= p.y && p.y <= b.bottom;
}

// The all-zero rectangle stands for no box. Because Contains counts edges, the point (0, 0) would
// lie inside it, so IsPointInFrameTiles tests for it first.
bool IsEmpty(const Rectangle& b) {
    return b.left == FixedPoint() && b.top == FixedPoint() && b.right == FixedPoint() && b.bottom == FixedPoint();
}

} // namespace

bool TileAnimation::IsPointInFrameTiles(const Vector2* point) const {
    // The tiles tested are those of the frame last loaded by a draw, which can lag behind
    // m_CurrentFrame until the next one.
    if (!point || !m_pFrameHolder || !m_pFrameHolder->HasLoadedFrame()) return false;
    const Rectangle b = GetRect(BOUNDS_RECT_SERIES_HASH, -1, CURRENT_SEQUENCE_HASH);
    if (IsEmpty(b) || !Contains(b, *point)) return false;
    // The point is taken into the frame's own pixels once, instead of taking each tile out to the
    // world.
    const Vector3 p = VectorWorldSpaceToAnimation(Vector3(point->x, point->y, FixedPoint()), -1);
    const int px = p.x.ToInt(), py = p.y.ToInt();
    const AnimFile::Header& h = m_pData->GetHeader();
    TileAnimFrame& holder = *m_pFrameHolder;
    // Uses the holder's one layer cursor, so this must not be called from inside another walk over
    // the layers. Neither a layer's enabled flag nor its alpha is looked at.
    for (holder.ResetLayerCursor(); !holder.IsLayerCursorDone(); holder.NextLayer()) {
        const TexFile::FrameLayer* layer = holder.GetCurrentLayer();
        for (std::uint32_t t = 0; t < layer->tileCount; ++t) {
            const int x = layer->positions[t].x, y = layer->positions[t].y;
            // Both edges count: a tile 8 wide at x 16 takes points from 16 to 24.
            if (x <= px && px <= x + h.tileWidth && y <= py && py <= y + h.tileHeight) return true;
        }
    }
    return false;
}

bool TileAnimation::HitTest(const Vector2& point) const { return IsPointInFrameTiles(&point); }

bool TileAnimation::HitTestBounds(const Vector2& point) const { return Contains(GetRect(m_pBoundsSeries, -1), point); }

bool TileAnimation::HitTestBounds(const Vector2& point, std::uint32_t key) const {
    return Contains(GetRect(key, -1, CURRENT_SEQUENCE_HASH), point);
}

bool TileAnimation::IsOnScreen(const Rectangle& view) const {
    const Rectangle b = GetRect(m_pBoundsSeries, -1);
    // Boxes that only touch the view's edge count as on screen.
    return view.right >= b.left && b.right >= view.left && view.bottom >= b.top && b.bottom >= view.top;
}

// A TileAnimation itself overrides none of the calls a cull and draw makes, so they are
// made directly; a subclass goes through the table as before.
void TileAnimation::DrawIfOnScreen(const Rectangle& view, RenderBuffer2D& buffer) {
    if (!IsExactType()) {
        Animation::DrawIfOnScreen(view, buffer);
        return;
    }
    const bool plain = m_XRotation == FixedPoint() && m_YRotation == FixedPoint() && m_ZRotation == FixedPoint() &&
                       m_HFlipSign > 0 && m_VFlipSign > 0 && m_HScale == kOne && m_VScale == kOne;
    // Both ways give the same box. The plain one skips the anchor and the scale, which cancel out
    // or do nothing for such a sprite.
    const Rectangle b = plain ? PlainRect(m_pBoundsSeries) : TileAnimation::GetRect(m_pBoundsSeries, -1);
    if (!(view.right >= b.left && b.right >= view.left && view.bottom >= b.top && b.bottom >= view.top)) {
        TileAnimation::UnloadOffscreenResources();
        return;
    }
    // The frame is loaded only after the cull, so a sprite off screen costs no load.
    if (!PrepareFrame()) return;
    if (plain) DrawPlainBuffered(buffer);
    else InnerDrawBuffered(buffer);
}

// GetRect(series, -1) of a plain TileAnimation: unturned, unflipped and unscaled, the
// anchor is taken away and added back, and the box is the frame's moved to the world
// position.
Rectangle TileAnimation::PlainRect(const RectSeries* series) const {
    if (!series) return Rectangle();
    const RectSeries::Rect r = series->GetRect(m_CurrentFrame);
    if (RectSeries::IsNil(r)) return Rectangle();
    // With a world x of 92, a rectangle from 2 to 10 spans 94 to 102.
    const FixedPoint x0 = FixedPoint(static_cast<int>(r.left)) + m_WorldPosition.x;
    const FixedPoint x1 = FixedPoint(static_cast<int>(r.right)) + m_WorldPosition.x;
    const FixedPoint y0 = FixedPoint(static_cast<int>(r.top)) + m_WorldPosition.y;
    const FixedPoint y1 = FixedPoint(static_cast<int>(r.bottom)) + m_WorldPosition.y;
    return Rectangle(x0 < x1 ? x0 : x1, y0 < y1 ? y0 : y1, x0 > x1 ? x0 : x1, y0 > y1 ? y0 : y1);
}

namespace {

// Touching counts as overlapping: 0 to 16 and 16 to 32 overlap.
bool Overlaps(const Rectangle& a, const Rectangle& b) {
    return b.right >= a.left && b.left <= a.right && b.bottom >= a.top && b.top <= a.bottom;
}

} // namespace

bool TileAnimation::IntersectsTileAnim(const TileAnimation& other) const {
    return Overlaps(GetRect(m_pBoundsSeries, -1), other.GetRect(other.m_pBoundsSeries, -1));
}

bool TileAnimation::IntersectsTileAnim(const TileAnimation& other, std::uint32_t key) const {
    return Overlaps(GetRect(key, -1, CURRENT_SEQUENCE_HASH), other.GetRect(key, -1, CURRENT_SEQUENCE_HASH));
}

bool TileAnimation::GetOverlap(const TileAnimation& other, Rectangle& out) const {
    const Rectangle a = GetRect(m_pBoundsSeries, -1);
    const Rectangle b = other.GetRect(other.m_pBoundsSeries, -1);
    if (!Overlaps(a, b)) {
        out = Rectangle();
        return false;
    }
    // The later of the two starts and the earlier of the two ends. Boxes that only touch answer
    // true with a rectangle of no width or height: 0 to 16 and 16 to 32 give 16 to 16.
    out = Rectangle(a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                    a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom);
    return true;
}

// ---------------------------------------------------------------------------------------
// Drawing

bool TileAnimation::PrepareFrame() {
    // A load resets the layer cursor. A whole-texture holder's load is called directly.
    TileAnimFrame* holder = m_pFrameHolder.get();
    if (!holder) return false;
    const bool loaded = holder->IsWholeTextureHolder()
                            ? static_cast<VRAMAnimFrame*>(holder)->LoadFrame(m_CurrentSequenceIndex, m_CurrentFrame)
                            : holder->LoadFrame(m_CurrentSequenceIndex, m_CurrentFrame);
    if (!loaded) return false;
    // Tested after the load, so a sprite faded out completely still has its frame in the holder
    // for IsPointInFrameTiles.
    if (m_Alpha <= FixedPoint()) return false;
    // False for a frame without layers, whose cursor is done as soon as it is reset.
    return !m_pFrameHolder->IsLayerCursorDone();
}

void TileAnimation::Draw() {
    if (!PrepareFrame()) return;
    const FixedPoint z = m_bRelativeLayering ? m_Position.z : FixedPoint();
    glPushMatrix();
    // GL applies these calls to a vertex from last to first: anchor taken away, turns about y, x
    // and z, then scale and flips, then the position. m_Position is used because the matrix takes
    // the anchor away itself; the world position would take it twice.
    glTranslatex(m_Position.x.Raw(), m_Position.y.Raw(), z.Raw());
    glScalex(Signed(m_HFlipSign, m_HScale).Raw(), Signed(m_VFlipSign, m_VScale).Raw(), kOne.Raw());
    // Turned about the negative z axis, which matches the negated z angle of the batched path.
    glRotatex(m_ZRotation.Raw(), 0, 0, -kOne.Raw());
    glRotatex(m_XRotation.Raw(), kOne.Raw(), 0, 0);
    glRotatex(m_YRotation.Raw(), 0, kOne.Raw(), 0);
    const Vector3 a = GetAnimationPoint(m_pAnchorSeries, -1);
    glTranslatex((-a.x).Raw(), (-a.y).Raw(), 0);
    InnerDraw();
    glPopMatrix();
}

void TileAnimation::DrawBillboarded() {
    if (!PrepareFrame()) return;
    const FixedPoint z = m_bRelativeLayering ? m_Position.z : FixedPoint();
    glPushMatrix();
    glTranslatex(m_Position.x.Raw(), m_Position.y.Raw(), z.Raw());
    glScalex(Signed(m_HFlipSign, m_HScale).Raw(), Signed(m_VFlipSign, m_VScale).Raw(), kOne.Raw());
    // No z turn here, and the other two are swapped: a vertex turns about x first and then about
    // y, where Draw has y first.
    glRotatex(m_YRotation.Raw(), 0, kOne.Raw(), 0);
    glRotatex(m_XRotation.Raw(), kOne.Raw(), 0, 0);
    const Vector3 a = GetAnimationPoint(m_pAnchorSeries, -1);
    glTranslatex((-a.x).Raw(), (-a.y).Raw(), 0);
    InnerDraw();
    glPopMatrix();
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the batched tile writer lays vertex words out for a little-endian processor"
#endif

namespace {

// Tile i of a layer: the tile at the texture origin (span) moved to its place and its texels.
TileAnimation::TileQuad PlaceTile(const TexFile::FrameLayer& layer, std::uint32_t i, const TileAnimation::TileQuad& span) {
    TileAnimation::TileQuad q;
    q.left = layer.positions[i].x;
    q.top = layer.positions[i].y;
    // The span starts at 0, so its right and bottom are the tile's size: an 8 by 8 tile at (16,
    // 32) ends at (24, 40).
    q.right = q.left + span.right;
    q.bottom = q.top + span.bottom;
    const FixedPoint tu = FixedPoint::FromRaw(layer.texCoords[i].u);
    const FixedPoint tv = FixedPoint::FromRaw(layer.texCoords[i].v);
    q.uLeft = (tu + FixedPoint::FromRaw(span.uLeft)).Raw();
    q.vTop = (tv + FixedPoint::FromRaw(span.vTop)).Raw();
    q.uRight = (tu + FixedPoint::FromRaw(span.uRight)).Raw();
    q.vBottom = (tv + FixedPoint::FromRaw(span.vBottom)).Raw();
    return q;
}

// Immediate drawing: a layer's tiles gathered into the shared arrays and drawn in runs of
// up to kRunTiles under the caller's matrix, moved to the layer's depth.
class ImmediateTiles {
public:
    ImmediateTiles(FixedPoint red, FixedPoint green, FixedPoint blue) : m_Red(red), m_Green(green), m_Blue(blue) {}

    void BeginLayer(FixedPoint alpha, FixedPoint depth) {
        // One colour and one depth shift hold for the whole layer, so its tiles must be drawn
        // before the next layer begins. EndLayer sees to that.
        glColor4x(m_Red.Raw(), m_Green.Raw(), m_Blue.Raw(), alpha.Raw());
        m_Depth = depth;
        glTranslatex(0, 0, m_Depth.Raw());
    }
    void Tiles(const TexFile::FrameLayer& layer, const TileAnimation::TileQuad& span) {
        for (std::uint32_t i = 0; i < layer.tileCount; ++i) Tile(PlaceTile(layer, i, span));
    }
    void Tile(const TileAnimation::TileQuad& q) {
        // A full run is drawn before the next tile is stored, so 5000 tiles go out as runs of
        // 2048, 2048 and 904.
        if (m_Tiles == kRunTiles) DrawRun();
        const GLshort xl = Short(q.left), yt = Short(q.top), xr = Short(q.right), yb = Short(q.bottom);
        // Two triangles: top left, top right, bottom left, then bottom left, top right, bottom
        // right. The texel arrays below keep the same order.
        const GLshort xs[6] = {xl, xr, xl, xl, xr, xr};
        const GLshort ys[6] = {yt, yt, yb, yb, yt, yb};
        const GLfixed us[6] = {q.uLeft, q.uRight, q.uLeft, q.uLeft, q.uRight, q.uRight};
        const GLfixed vs[6] = {q.vTop, q.vTop, q.vBottom, q.vBottom, q.vTop, q.vBottom};
        GLshort* v = s_Vertices + m_Tiles * 12;
        GLfixed* t = s_TexCoords + m_Tiles * 12;
        for (int k = 0; k < 6; ++k) {
            *v++ = xs[k];
            *v++ = ys[k];
            *t++ = us[k];
            *t++ = vs[k];
        }
        ++m_Tiles;
    }
    void EndLayer() {
        DrawRun();
        // Takes the depth shift back, so the next layer's depth counts from the sprite and not
        // from this layer.
        glTranslatex(0, 0, (-m_Depth).Raw());
    }

private:
    void DrawRun() {
        if (m_Tiles) glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(6 * m_Tiles));
        m_Tiles = 0;
    }

    FixedPoint m_Red, m_Green, m_Blue;
    FixedPoint m_Depth;
    unsigned m_Tiles = 0;
};

// Batched drawing: every tile's corners taken through the sprite's whole transform (anchor,
// flips, scale, turns, position, snapped to whole pixels) into the quad batch. Without
// turns a corner's x depends on its x alone and its y on its y, so two of each are worked
// out per tile instead of four corners.
class BufferedTiles {
public:
    struct Transform {
        // Unflipped: the placing steps take it away from a corner before they apply the flip.
        Vector3 anchor;
        Vector3 position; // z already 0 without relative layering
        FixedPoint hScale, vScale;
        std::int8_t hFlipSign, vFlipSign;
        FixedPoint xTurn, yTurn, zTurn;
    };

    BufferedTiles(RenderBuffer2D& buffer, const Transform& t, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
        : m_Buffer(buffer), m_T(t), m_Turns(t.xTurn, t.yTurn, -t.zTurn),
          m_bTurned(t.xTurn != FixedPoint() || t.yTurn != FixedPoint() || t.zTurn != FixedPoint()),
          m_bPlain(!m_bTurned && t.hFlipSign > 0 && t.vFlipSign > 0 && t.hScale == kOne && t.vScale == kOne),
          m_Offset(t.position.x - t.anchor.x, t.position.y - t.anchor.y), m_Red(red), m_Green(green), m_Blue(blue) {}

    void BeginLayer(FixedPoint alpha, FixedPoint depth) {
        m_Alpha = ColourByte(alpha);
        m_Depth = depth;
        m_Z = (m_Depth + m_T.position.z).Raw();
        const unsigned char colour[4] = {m_Red, m_Green, m_Blue, m_Alpha};
        // Copied as bytes, so red lands in the lowest byte of the word: 0x11, 0x22, 0x33 and 0x44
        // make 0x44332211. DrawPlainBuffered builds the same word with shifts.
        std::memcpy(&m_Colour, colour, 4);
    }
    void Tiles(const TexFile::FrameLayer& layer, const TileAnimation::TileQuad& span) {
        if (m_bPlain) {
            PlainTiles(m_Buffer, layer, span, static_cast<std::uint32_t>(m_Offset.x.Raw()),
                       static_cast<std::uint32_t>(m_Offset.y.Raw()), static_cast<std::uint32_t>(m_Z),
                       static_cast<std::uint32_t>(m_Colour));
            return;
        }
        for (std::uint32_t i = 0; i < layer.tileCount; ++i) Tile(PlaceTile(layer, i, span));
    }
    void Tile(const TileAnimation::TileQuad& q) {
        if (!m_bTurned) {
            // Each vertex written whole from registers, in the batch's order c0, c1, c2, c2,
            // c1, c3 (copying a vertex just written would read back a store in flight).
            const std::int32_t x0 = PlaceX(FixedPoint(q.left)).Raw(), x1 = PlaceX(FixedPoint(q.right)).Raw();
            const std::int32_t y0 = PlaceY(FixedPoint(q.top)).Raw(), y1 = PlaceY(FixedPoint(q.bottom)).Raw();
            // A vertex is three pairs of words, (x, y), (z, u) and (v, colour): four (x, y),
            // two (z, u) and two (v, colour) pairs make the six, stored pair by pair.
            const std::uint64_t xy0 = Pair(x0, y0), xy1 = Pair(x1, y0), xy2 = Pair(x0, y1), xy3 = Pair(x1, y1);
            const std::uint64_t zuL = Pair(m_Z, q.uLeft), zuR = Pair(m_Z, q.uRight);
            const std::uint64_t vcT = Pair(q.vTop, m_Colour), vcB = Pair(q.vBottom, m_Colour);
            unsigned char* v = reinterpret_cast<unsigned char*>(m_Buffer.ReserveQuad());
            PutQuad(v, xy0, xy1, xy2, xy3, zuL, zuR, vcT, vcB);
            return;
        }
        // Once turned, a corner's x also depends on its y and z, so all four are worked out. The
        // layer's depth goes in before the turns, so turns about x and y carry the gaps between
        // layers round with the tiles.
        Vector3 c[4];
        {
            const FixedPoint x0(q.left), y0(q.top), x1(q.right), y1(q.bottom);
            c[0] = Vector3(x0, y0, m_Depth);
            c[1] = Vector3(x1, y0, m_Depth);
            c[2] = Vector3(x0, y1, m_Depth);
            c[3] = Vector3(x1, y1, m_Depth);
            for (Vector3& p : c) Place(p);
        }
        RenderBuffer2D::Vertex* v = m_Buffer.ReserveQuad();
        Put(v[0], c[0], q.uLeft, q.vTop);
        Put(v[1], c[1], q.uRight, q.vTop);
        Put(v[2], c[2], q.uLeft, q.vBottom);
        Put(v[3], c[2], q.uLeft, q.vBottom);
        Put(v[4], c[1], q.uRight, q.vTop);
        Put(v[5], c[3], q.uRight, q.vBottom);
    }
    void EndLayer() {}

    // The tiles of a plain sprite (ox, oy: its position less its anchor; z: the layer's
    // depth plus the sprite's; colour: the four colour bytes as one word), as many at once
    // as the batch has room for: a corner is its pixel moved by the sprite's offset and
    // snapped, worked out in unsigned words (the wrapping sums of the number type) so that
    // nothing leaves registers but the vertices. A tile's pixel is whole, so a corner's
    // fraction is the offset's: without bit 0x8000 in it, snapping a corner is adding the
    // offset's whole part.
    static void PlainTiles(RenderBuffer2D& buffer, const TexFile::FrameLayer& layer, const TileAnimation::TileQuad& span,
                           std::uint32_t ox, std::uint32_t oy, std::uint32_t z, std::uint32_t colour) {
        // With an offset of 92.25 (raw 0x5C4000), a pixel at 16 lands at 108.25 and snaps to 108,
        // the same as 16 plus 92.
        if (((ox | oy) & 0x8000u) == 0) {
#if defined(__SSE2__)
            WriteWholeTiles(buffer, layer, span, ox & 0xFFFF0000u, oy & 0xFFFF0000u, z, colour);
#else
            WriteTiles(buffer, layer, span, ox & 0xFFFF0000u, oy & 0xFFFF0000u, z, colour,
                       [](std::uint32_t raw) { return raw; });
#endif
        } else {
            // With bit 0x8000 set, the sign of each corner decides how it snaps, and tiles of one
            // layer can lie on both sides of 0, so each corner has to be snapped by itself.
            WriteTiles(buffer, layer, span, ox, oy, z, colour, Snap);
        }
    }

private:
    template <typename SnapRaw>
    static void WriteTiles(RenderBuffer2D& buffer, const TexFile::FrameLayer& layer, const TileAnimation::TileQuad& span,
                           std::uint32_t ox, std::uint32_t oy, std::uint32_t z, std::uint32_t colour, SnapRaw snap) {
        const std::uint32_t width = static_cast<std::uint32_t>(span.right) << 16;
        const std::uint32_t height = static_cast<std::uint32_t>(span.bottom) << 16;
        const std::uint32_t uL = static_cast<std::uint32_t>(span.uLeft), uR = static_cast<std::uint32_t>(span.uRight);
        const std::uint32_t vT = static_cast<std::uint32_t>(span.vTop), vB = static_cast<std::uint32_t>(span.vBottom);
        const TexFile::TilePosition* position = layer.positions;
        const TexFile::TileTexCoord* texel = layer.texCoords;
        std::uint32_t left = layer.tileCount;
        while (left != 0) {
            std::uint32_t quads = 0;
            // The batch may grant fewer quads than asked for and reports the number, so the loop
            // asks again for the rest. It relies on a grant of at least one and at most the number
            // left; otherwise it would not end or the count would wrap.
            unsigned char* v = reinterpret_cast<unsigned char*>(buffer.ReserveQuads(left, quads));
            left -= quads;
            for (; quads != 0; --quads, ++position, ++texel, v += 6 * sizeof(RenderBuffer2D::Vertex)) {
                const std::uint32_t xl = (static_cast<std::uint32_t>(position->x) << 16) + ox;
                const std::uint32_t yt = (static_cast<std::uint32_t>(position->y) << 16) + oy;
                const std::uint32_t x0 = snap(xl), x1 = snap(xl + width), y0 = snap(yt), y1 = snap(yt + height);
                const std::uint32_t tu = static_cast<std::uint32_t>(texel->u), tv = static_cast<std::uint32_t>(texel->v);
                const std::uint64_t xy0 = Pair(x0, y0), xy1 = Pair(x1, y0), xy2 = Pair(x0, y1), xy3 = Pair(x1, y1);
                const std::uint64_t zuL = Pair(z, tu + uL), zuR = Pair(z, tu + uR);
                const std::uint64_t vcT = Pair(tv + vT, colour), vcB = Pair(tv + vB, colour);
                PutQuad(v, xy0, xy1, xy2, xy3, zuL, zuR, vcT, vcB);
            }
        }
    }
#if defined(__SSE2__)
    // WriteTiles with a whole offset (nothing to snap), 16 bytes at a time. A tile's six
    // vertices are 36 words, nine blocks of four; each block is a sum of words fixed for the
    // layer and the tile's own (its pixel moved to the whole part, its texture origin) in one
    // of three arrangements: A = (x, y, 0, u), B = (v, 0, x, y), C = (0, u, v, 0).
    static void WriteWholeTiles(RenderBuffer2D& buffer, const TexFile::FrameLayer& layer,
                                const TileAnimation::TileQuad& span, std::uint32_t ox, std::uint32_t oy, std::uint32_t zWord,
                                std::uint32_t colour) {
        const int w = static_cast<int>(static_cast<std::uint32_t>(span.right) << 16);
        const int h = static_cast<int>(static_cast<std::uint32_t>(span.bottom) << 16);
        const int x0 = static_cast<int>(ox), y0 = static_cast<int>(oy), x1 = static_cast<int>(ox + static_cast<std::uint32_t>(w)),
                  y1 = static_cast<int>(oy + static_cast<std::uint32_t>(h));
        const int uL = span.uLeft, uR = span.uRight, vT = span.vTop, vB = span.vBottom, z = static_cast<int>(zWord),
                  c = static_cast<int>(colour);
        // The nine blocks run straight through the six vertices, so a block can hold the end of
        // one vertex and the start of the next: k1 is the first vertex's v and colour followed by
        // the second's x and y.
        const __m128i k0 = _mm_setr_epi32(x0, y0, z, uL), k1 = _mm_setr_epi32(vT, c, x1, y0), k2 = _mm_setr_epi32(z, uR, vT, c);
        const __m128i k3 = _mm_setr_epi32(x0, y1, z, uL), k4 = _mm_setr_epi32(vB, c, x0, y1), k5 = _mm_setr_epi32(z, uL, vB, c);
        const __m128i k6 = _mm_setr_epi32(x1, y0, z, uR), k7 = _mm_setr_epi32(vT, c, x1, y1), k8 = _mm_setr_epi32(z, uR, vB, c);
        const __m128i maskA = _mm_setr_epi32(-1, -1, 0, -1), maskB = _mm_setr_epi32(-1, 0, -1, -1),
                      maskC = _mm_setr_epi32(0, -1, -1, 0);
        const __m128i zero = _mm_setzero_si128();
        const TexFile::TilePosition* position = layer.positions;
        const TexFile::TileTexCoord* texel = layer.texCoords;
        std::uint32_t left = layer.tileCount;
        while (left != 0) {
            std::uint32_t quads = 0;
            // Nine blocks of 16 bytes are 144 bytes, the six vertices of 24 bytes each. The
            // pointer steps by that, so a change in the vertex layout has to be followed here.
            __m128i* v = reinterpret_cast<__m128i*>(buffer.ReserveQuads(left, quads));
            left -= quads;
            for (; quads != 0; --quads, ++position, ++texel, v += 9) {
                std::int32_t xy;
                // Reads x and y in one go, so a tile position must be two 16-bit values side by
                // side, x first. The texel load below needs u and v as two 32-bit values in the
                // same way.
                std::memcpy(&xy, position, 4);
                // (x << 16, y << 16): each pixel in the high half of a word.
                const __m128i pixel = _mm_unpacklo_epi16(zero, _mm_cvtsi32_si128(xy));
                const __m128i d = _mm_unpacklo_epi64(pixel, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texel)));
                // d holds (x, y, u, v). Each shuffle puts those words where its block needs them,
                // and the mask zeroes the places of z and the colour, which are the same for all
                // tiles of the layer.
                const __m128i a = _mm_and_si128(_mm_shuffle_epi32(d, _MM_SHUFFLE(2, 0, 1, 0)), maskA);
                const __m128i b = _mm_and_si128(_mm_shuffle_epi32(d, _MM_SHUFFLE(1, 0, 0, 3)), maskB);
                const __m128i cc = _mm_and_si128(_mm_shuffle_epi32(d, _MM_SHUFFLE(0, 3, 2, 0)), maskC);
                // Unaligned stores, as nothing here makes the batch's memory start on a 16-byte
                // boundary.
                _mm_storeu_si128(v + 0, _mm_add_epi32(k0, a));
                _mm_storeu_si128(v + 1, _mm_add_epi32(k1, b));
                _mm_storeu_si128(v + 2, _mm_add_epi32(k2, cc));
                _mm_storeu_si128(v + 3, _mm_add_epi32(k3, a));
                _mm_storeu_si128(v + 4, _mm_add_epi32(k4, b));
                _mm_storeu_si128(v + 5, _mm_add_epi32(k5, cc));
                _mm_storeu_si128(v + 6, _mm_add_epi32(k6, a));
                _mm_storeu_si128(v + 7, _mm_add_epi32(k7, b));
                _mm_storeu_si128(v + 8, _mm_add_epi32(k8, cc));
            }
        }
    }
#endif
    // SnapToPixel on a raw word: the floor, one unit lower for a negative value with bit
    // 0x8000 set.
    static std::uint32_t Snap(std::uint32_t raw) {
        // For -3.5 (raw 0xFFFC8000) the floor is -4 and bit 0x8000 is set, giving -5; -3.75 (raw
        // 0xFFFC4000) has the bit clear and stays at -4. Values of 0 and more are just floored.
        return (raw & 0xFFFF0000u) - (((raw >> 31) & (raw >> 15) & 1u) << 16);
    }
    // Two consecutive words of a vertex as one 8-byte value, in memory order (the first in
    // the low half on a little-endian processor), built in registers.
    static std::uint64_t Pair(std::uint32_t first, std::uint32_t second) {
        return static_cast<std::uint64_t>(first) | (static_cast<std::uint64_t>(second) << 32);
    }
    static std::uint64_t Pair(std::int32_t first, std::int32_t second) {
        return Pair(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(second));
    }
    // One vertex of 24 bytes: x, y, z, u, v and four colour bytes, without gaps.
    // RenderBuffer2D::Vertex must keep that layout, since these writes go past its field names.
    static void Put(unsigned char* v, std::uint64_t xy, std::uint64_t zu, std::uint64_t vc) {
        std::memcpy(v, &xy, 8);
        std::memcpy(v + 8, &zu, 8);
        std::memcpy(v + 16, &vc, 8);
    }
    // The two triangles of one tile from its four corners' (x, y) pairs: (0, 1, 2) and
    // (2, 1, 3), the left corners with zuL, the top ones with vcT.
    static void PutQuad(unsigned char* v, std::uint64_t xy0, std::uint64_t xy1, std::uint64_t xy2, std::uint64_t xy3,
                        std::uint64_t zuL, std::uint64_t zuR, std::uint64_t vcT, std::uint64_t vcB) {
        Put(v, xy0, zuL, vcT);
        Put(v + 24, xy1, zuR, vcT);
        Put(v + 48, xy2, zuL, vcB);
        Put(v + 72, xy2, zuL, vcB);
        Put(v + 96, xy1, zuR, vcT);
        Put(v + 120, xy3, zuR, vcB);
    }
    void Put(RenderBuffer2D::Vertex& v, const Vector3& p, std::int32_t u, std::int32_t t) const {
        v.x = p.x.Raw();
        v.y = p.y.Raw();
        v.z = p.z.Raw();
        v.u = u;
        v.v = t;
        v.r = m_Red;
        v.g = m_Green;
        v.b = m_Blue;
        v.a = m_Alpha;
    }
    // A corner at 2 with an anchor at 8, flipped, at scale 2 and position 100: -6, then 6, then
    // 12, then 112. Snapping comes last, on the final position.
    FixedPoint PlaceX(FixedPoint x) const {
        x -= m_T.anchor.x;
        if (m_T.hFlipSign < 0) x = -x;
        if (m_T.hScale != kOne) x = x * m_T.hScale;
        return SnapToPixel(x + m_T.position.x);
    }
    FixedPoint PlaceY(FixedPoint y) const {
        y -= m_T.anchor.y;
        if (m_T.vFlipSign < 0) y = -y;
        if (m_T.vScale != kOne) y = y * m_T.vScale;
        return SnapToPixel(y + m_T.position.y);
    }
    // The general form of PlaceX and PlaceY, with the turns between scale and position in the
    // order y, x, z. The depth is not snapped.
    void Place(Vector3& p) const {
        p.x -= m_T.anchor.x;
        p.y -= m_T.anchor.y;
        if (m_T.hFlipSign < 0) p.x = -p.x;
        if (m_T.vFlipSign < 0) p.y = -p.y;
        if (m_T.hScale != kOne) p.x = p.x * m_T.hScale;
        if (m_T.vScale != kOne) p.y = p.y * m_T.vScale;
        if (m_T.yTurn != FixedPoint()) TurnY(p, m_Turns.sinY, m_Turns.cosY);
        if (m_T.xTurn != FixedPoint()) TurnX(p, m_Turns.sinX, m_Turns.cosX);
        if (m_T.zTurn != FixedPoint()) TurnZ(p, m_Turns.sinZ, m_Turns.cosZ);
        p.x = SnapToPixel(p.x + m_T.position.x);
        p.y = SnapToPixel(p.y + m_T.position.y);
        p.z = p.z + m_T.position.z;
    }

    RenderBuffer2D& m_Buffer;
    Transform m_T;
    Turns m_Turns;
    // Must stay declared before m_bPlain: members are initialised in order of declaration, and the
    // initialiser of m_bPlain reads this one.
    bool m_bTurned;
    bool m_bPlain;     // unturned, unflipped, unscaled
    Vector2 m_Offset;  // position less anchor, for plain sprites
    std::uint8_t m_Red, m_Green, m_Blue;
    std::uint8_t m_Alpha = 0;
    FixedPoint m_Depth;
    std::int32_t m_Z = 0; // the layer's depth plus the sprite's
    std::int32_t m_Colour = 0; // the four colour bytes as one word
};

} // namespace

// The size and texel span are the same for each tile of a frame, so they are worked out once per
// draw as a tile at the origin, and each tile then adds its own position and texture origin.
TileAnimation::TileQuad TileAnimation::OriginTile(const TileAnimFrame& holder) const {
    const AnimFile::Header& h = m_pData->GetHeader();
    const TileTexels texels = GetTileTexels(holder);
    TileQuad span;
    span.left = 0;
    span.top = 0;
    span.right = h.tileWidth;
    span.bottom = h.tileHeight;
    span.uLeft = texels.left.Raw();
    span.vTop = texels.top.Raw();
    span.uRight = texels.right.Raw();
    span.vBottom = texels.bottom.Raw();
    return span;
}

// One walk for both ways of drawing: a drawer needs only BeginLayer, Tiles and EndLayer, called in
// that order for each layer that is shown. PrepareFrame must have succeeded beforehand.
template <typename Drawer>
void TileAnimation::ForEachDrawnTile(Drawer& drawer) {
    TileAnimFrame& holder = *m_pFrameHolder;
    const TileQuad span = OriginTile(holder);
    const bool exact = IsExactType();
    for (holder.ResetLayerCursor(); !holder.IsLayerCursorDone(); holder.NextLayer()) {
        const TexFile::FrameLayer* layer = holder.GetCurrentLayer();
        FixedPoint layerAlpha, layerDepth;
        if (exact) {
            // The three settings from one look-up.
            const LayerSettings* l = FindLayer(layer->hash);
            if (!l || !l->enabled || l->alpha <= FixedPoint()) continue;
            layerAlpha = l->alpha;
            layerDepth = l->depth;
        } else {
            // A subclass may override these calls, so its answers are used and not m_Layers
            // directly. The enabled test also turns away an unknown layer, whose alpha reads as a
            // large number.
            layerAlpha = GetLayerAlpha(layer->hash);
            if (!GetLayerEnabled(layer->hash) || layerAlpha <= FixedPoint()) continue;
            layerDepth = GetLayerDepth(layer->hash);
        }
        // An alpha of 1 times a layer's is the layer's, exactly.
        drawer.BeginLayer(Clamp01(m_Alpha == kOne ? layerAlpha : m_Alpha * layerAlpha), layerDepth);
        drawer.Tiles(*layer, span);
        drawer.EndLayer();
    }
}

void TileAnimation::InnerDraw() {
    TileAnimFrame& holder = *m_pFrameHolder;
    GLTexture* texture = holder.GetTexture();
    if (texture) texture->Bind();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The pointers are set once for the whole sprite, since each run fills the same two arrays
    // from the start.
    glTexCoordPointer(2, GL_FIXED, 0, s_TexCoords);
    glVertexPointer(2, GL_SHORT, 0, s_Vertices);
    const FixedPoint red = Clamp01(m_ModulationColor.x), green = Clamp01(m_ModulationColor.y),
                     blue = Clamp01(m_ModulationColor.z);
    glColor4x(red.Raw(), green.Raw(), blue.Raw(), Clamp01(m_Alpha).Raw());

    ImmediateTiles drawer(red, green, blue);
    ForEachDrawnTile(drawer);

    // Leaves a fixed state behind, not the caller's earlier one: no texture, texturing and
    // blending off, the two arrays disabled and the colour white.
    GLTexture::UnBind();
    glTexCoordPointer(2, GL_FIXED, 0, nullptr);
    glVertexPointer(2, GL_SHORT, 0, nullptr);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glColor4x(kOne.Raw(), kOne.Raw(), kOne.Raw(), kOne.Raw());
}

TileAnimation::TileTexels TileAnimation::GetTileTexels(const TileAnimFrame& holder) const {
    const FixedPoint insetU = m_bTexelInset ? m_pData->GetTexelInsetU() : FixedPoint();
    const FixedPoint insetV = m_bTexelInset ? m_pData->GetTexelInsetV() : FixedPoint();
    TileTexels t;
    // Without the flag the data's inset only shifts the span; with it, each side also moves in by
    // the inset. For an inset of 1 unit and a tile 16 units wide, the span is 1 to 17 without and
    // 2 to 16 with it.
    t.left = m_pData->GetTexelInsetU() + insetU;
    t.top = m_pData->GetTexelInsetV() + insetV;
    t.right = m_pData->GetTexelInsetU() + holder.GetTileUSize() - insetU;
    t.bottom = m_pData->GetTexelInsetV() + holder.GetTileVSize() - insetV;
    return t;
}

void TileAnimation::DrawBuffered(RenderBuffer2D& buffer) {
    if (!PrepareFrame()) return;
    InnerDrawBuffered(buffer);
}

// What InnerDrawBuffered writes for a plain sprite, without the general transform's set-up:
// the tiles of every drawn layer moved by the position less the anchor.
void TileAnimation::DrawPlainBuffered(RenderBuffer2D& buffer) {
    // Only for a sprite that is exactly a TileAnimation, has no flip, scale or turn, and has been
    // through PrepareFrame. DrawIfOnScreen checks all of these.
    TileAnimFrame& holder = *m_pFrameHolder;
    buffer.SetTexture(holder.GetTexture());
    const std::uint32_t rgb = static_cast<std::uint32_t>(ColourByte(m_ModulationColor.x)) |
                              static_cast<std::uint32_t>(ColourByte(m_ModulationColor.y)) << 8 |
                              static_cast<std::uint32_t>(ColourByte(m_ModulationColor.z)) << 16;
    const Vector3 a = TileAnimation::GetAnimationPoint(m_pAnchorSeries, -1);
    // The same offset as m_Offset in BufferedTiles, passed as unsigned so that the sums in
    // PlainTiles wrap without signed overflow.
    const std::uint32_t ox = static_cast<std::uint32_t>((m_Position.x - a.x).Raw());
    const std::uint32_t oy = static_cast<std::uint32_t>((m_Position.y - a.y).Raw());
    const FixedPoint z = m_bRelativeLayering ? m_Position.z : FixedPoint();
    const TileQuad span = OriginTile(holder);
    for (holder.ResetLayerCursor(); !holder.IsLayerCursorDone(); holder.NextLayer()) {
        const TexFile::FrameLayer* layer = holder.GetCurrentLayer();
        const LayerSettings* l = FindLayer(layer->hash);
        if (!l || !l->enabled || l->alpha <= FixedPoint()) continue;
        // A sprite alpha of 0.5 and a layer alpha of 0.5 make 0.25, which becomes the byte 63 at
        // the top of the colour word.
        const FixedPoint alpha = Clamp01(m_Alpha == kOne ? l->alpha : m_Alpha * l->alpha);
        BufferedTiles::PlainTiles(buffer, *layer, span, ox, oy, static_cast<std::uint32_t>((l->depth + z).Raw()),
                                  rgb | static_cast<std::uint32_t>(ColourByte(alpha)) << 24);
    }
}

void TileAnimation::InnerDrawBuffered(RenderBuffer2D& buffer) {
    // The batch is given the texture before any quad of this sprite is reserved.
    buffer.SetTexture(m_pFrameHolder->GetTexture());
    const std::uint8_t red = ColourByte(m_ModulationColor.x);
    const std::uint8_t green = ColourByte(m_ModulationColor.y);
    const std::uint8_t blue = ColourByte(m_ModulationColor.z);

    BufferedTiles::Transform t;
    t.anchor = IsExactType() ? TileAnimation::GetAnimationPoint(m_pAnchorSeries, -1) : GetAnimationPoint(m_pAnchorSeries, -1);
    // m_Position and not the world position, because the drawer takes the anchor away itself.
    t.position = Vector3(m_Position.x, m_Position.y, m_bRelativeLayering ? m_Position.z : FixedPoint());
    t.hScale = m_HScale;
    t.vScale = m_VScale;
    t.hFlipSign = m_HFlipSign;
    t.vFlipSign = m_VFlipSign;
    t.xTurn = m_XRotation;
    t.yTurn = m_YRotation;
    t.zTurn = m_ZRotation;
    BufferedTiles drawer(buffer, t, red, green, blue);
    ForEachDrawnTile(drawer);
}

} // namespace mw
